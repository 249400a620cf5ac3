#pragma once

#include "services.h"

namespace mobrex {

// The services on Qt's own dialogs and QProcess.
class QtServices : public Services
{
public:
    std::optional<QString> getOpenFileName(QWidget *parent, const QString &filter, const QString &current) override;
    std::optional<QString> getSaveFileName(QWidget *parent, const QString &filter, const QString &current) override;
    std::optional<QColor> getColor(QWidget *parent) override;
    void message(QWidget *parent, const QString &text, const QString &title, const QString &details = QString()) override;
    QString startProgram(const QString &program, const QStringList &arguments) override;
};

// Where a program given by bare name is looked for: the editor's own folder,
// then the working directory, then PATH. Empty when it is found nowhere.
QString LocateProgram(const QString &program, const QString &appDir, const QString &workDir);

} // namespace mobrex
