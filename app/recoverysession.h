#pragma once

#include "recoverykeeper.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QSocketNotifier;

namespace mobrex {

class MainForm;

// The editor's unsaved maps across runs, as main sets it up: started
// without a map, the editor puts back the newest copy that no running editor
// holds; started with one, it opens that map. Either way the status line
// says how many more copies wait, and "Recovered maps" on the toolbar lists
// them, each put back as one undo step when chosen. The copy, and the
// settings that the window holds back from the disk (EditorSettings), are
// written at once when the window closes (its close button, Ctrl+Q), when
// the application quits, and on every way out that writeOnEveryWayOut()
// takes care of. What the keeper cannot do (a folder that takes no copy, a copy
// set aside) is said in the status line, never in a dialog.
class RecoverySession : public QObject
{
    Q_OBJECT

public:
    RecoverySession(MainForm &form, const QString &folder, QObject *parent = nullptr);
    ~RecoverySession() override;

    // Before the window is shown: map (from the command line) opened, or
    // without one the newest waiting copy put in place as one undo step.
    void start(const QString &map);

    // For the editor's own process: the copy and the settings are written
    // before the program ends on SIGTERM, SIGHUP and SIGINT (read from a pipe
    // in the event loop; the program then ends with 128 + the signal's
    // number), when the session manager asks for the data (the session
    // ending), and at exit() (the window system's connection lost). One
    // session at a time.
    void writeOnEveryWayOut();

    RecoveryKeeper &keeper() { return m_keeper; }
    // The toolbar's "Recovered maps" action; its menu lists the waiting copies.
    QAction *recoveredMapsAction() const { return m_recovered; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The copy and the settings, brought up to date now.
    void writeAll();
    static void writeAllAtExit();
    void note(const QString &text);
    void fillRecoveredMenu();
    QString waitingNotice(qsizetype count, bool more) const;

    MainForm &m_form;
    RecoveryKeeper m_keeper;
    QAction *m_recovered = nullptr;
    QMenu *m_menu = nullptr;
    QSocketNotifier *m_exitRequests = nullptr;
    QStringList m_notes;
};

} // namespace mobrex
