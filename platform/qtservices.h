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
    bool ask(QWidget *parent, const QString &text, const QString &title, const QString &accept) override;
    QString startProgram(const QString &program, const QStringList &arguments) override;
};

// Where a program given by bare name is looked for, on every system: the
// working directory (the game folder) first, so that the game of the folder
// being edited is the one started, then the editor's own folder, then PATH.
// A file that can be started (an executable, or outside Windows a Windows
// program, which Wine starts) wins over one that cannot; when only the latter is found it is
// returned all the same, so that the caller can say why it does not start.
// Empty when nothing of that name is found.
QString LocateProgram(const QString &program, const QString &appDir, const QString &workDir);

// Whether the file is a Windows program: its first two bytes are "MZ".
bool IsWindowsProgram(const QString &path);

// One argument of a Windows command line, quoted only where the C
// runtime's splitting needs it, so that the program gets it back whole.
QString QuoteWindowsArgument(const QString &argument);

} // namespace mobrex
