#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace mobrex {

class Services;

// The one file dialog shared by opening and saving. It proposes the file
// name it is given (the map's, kept by the map document alone) and hands
// back the file confirmed; a cancel gives nothing. Filter is given as
// "description|pattern".
class CommonDialog
{
public:
    explicit CommonDialog(Services &services);

    QString Filter;

    // The file the user confirmed, or nothing.
    std::optional<QString> ShowOpen(QWidget *parent, const QString &fileName);
    std::optional<QString> ShowSave(QWidget *parent, const QString &fileName);

    // "Race Map|Race*.Map" as Qt writes it: "Race Map (Race*.Map)".
    static QString qtFilter(const QString &filter);

private:
    Services &m_services;
};

} // namespace mobrex
