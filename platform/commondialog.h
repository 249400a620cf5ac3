#pragma once

#include <QString>

class QWidget;

namespace mobrex {

class Services;

// The one file dialog shared by opening and saving. FileName is the file
// last confirmed in either dialog; a cancel leaves it as it was. Filter is
// given as "description|pattern".
class CommonDialog
{
public:
    explicit CommonDialog(Services &services);

    QString Filter;
    QString FileName;

    // True when the user confirmed a file, which is then in FileName.
    bool ShowOpen(QWidget *parent);
    bool ShowSave(QWidget *parent);

    // "Race Map|Race*.Map" as Qt writes it: "Race Map (Race*.Map)".
    static QString qtFilter(const QString &filter);

private:
    Services &m_services;
};

} // namespace mobrex
