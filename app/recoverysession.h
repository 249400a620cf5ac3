#pragma once

#include "recoverykeeper.h"

#include <QObject>
#include <QString>

namespace mobrex {

class MainForm;
class Services;

// The editor's unsaved map across runs, as main sets it up: started
// without a map, the editor puts back the copy that an editor now gone left
// behind; started with one, it opens that map and leaves the copies for a
// later start. The copy is written at once when the window closes (its
// close button, Ctrl+Q) and when the application quits; the user is told
// once when it cannot be written, and editing goes on.
class RecoverySession : public QObject
{
    Q_OBJECT

public:
    RecoverySession(MainForm &form, Services &services, const QString &folder, QObject *parent = nullptr);

    // Before the window is shown: map (from the command line) opened, or
    // without one the newest stale copy put in place as one undo step.
    void start(const QString &map);

    RecoveryKeeper &keeper() { return m_keeper; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainForm &m_form;
    RecoveryKeeper m_keeper;
};

} // namespace mobrex
