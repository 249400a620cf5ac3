/*
 * Binds a RecoveryKeeper to the main window. At start it opens the requested map or puts back the
 * newest waiting copy. The other copies are offered through a toolbar menu rebuilt each time it
 * opens, and keeper failures are gathered into the status line. writeAll flushes the copy and the
 * window's settings. It is reached from the window's Close event, aboutToQuit, commitDataRequest,
 * a signal read through a socket notifier, and an atexit hook that finds the session through one
 * process-wide atomic pointer.
 */
#include "recoverysession.h"

#include "hostsystem.h"
#include "mainform.h"
#include "shownname.h"
#include "statusline.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QSocketNotifier>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <cstdlib>

namespace mobrex {

namespace {

// The session the atexit hook writes for. It is swapped atomically, so the hook and the destructor
// never both act on one session.
std::atomic<RecoverySession *> sessionAtExit{nullptr};

} // namespace

RecoverySession::RecoverySession(MainForm &form, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_keeper(form.document(), folder)
{
    // The filter sees every Close of the window, so the copy and the settings are written whatever
    // the window then does with the event.
    form.installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RecoverySession::writeAll);
    connect(&m_keeper, &RecoveryKeeper::cannotKeep, this, [this](const QString &error) {
        note(QStringLiteral("Unsaved changes cannot be kept in case the editor closes or dies (%1); save the map to keep them.").arg(error));
    });
    connect(&m_keeper, &RecoveryKeeper::copyRefused, this, &RecoverySession::note);

    // Beside the toolbar's commands: the copies that wait, listed afresh
    // each time the menu opens.
    m_menu = new QMenu(&m_form);
    // Parented to the window rather than to this session, so the action and its menu live as long
    // as the form.
    m_recovered = new QAction(QStringLiteral("Recovered maps"), &m_form);
    m_recovered->setObjectName(QStringLiteral("recoveredMaps"));
    m_recovered->setToolTip(QStringLiteral("Unsaved maps kept from earlier runs"));
    m_recovered->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &RecoverySession::fillRecoveredMenu);
    // Only the first toolbar found under the window gets the action; with none, the action is
    // shown nowhere.
    if (QToolBar *bar = m_form.findChild<QToolBar *>()) {
        bar->addAction(m_recovered);
        // A press opens the menu at once, not only a press on the button's arrow.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(m_recovered)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
}

RecoverySession::~RecoverySession()
{
    RecoverySession *self = this;
    // Clears the pointer only while it still names this session, so a session registered after
    // this one stays in place.
    sessionAtExit.compare_exchange_strong(self, nullptr);
}

void RecoverySession::writeAll()
{
    m_keeper.writeNow();
    m_form.settings().writeNow();
}

void RecoverySession::writeAllAtExit()
{
    // exchange leaves null behind, so a session is written at most once from this hook.
    if (RecoverySession *session = sessionAtExit.exchange(nullptr))
        session->writeAll();
}

// For example, count 1 with more false gives "1 unsaved map from an earlier run waits…", and count
// 3 with more true gives "3 more unsaved maps from earlier runs wait…".
QString RecoverySession::waitingNotice(qsizetype count, bool more) const
{
    return count == 1 ? QStringLiteral("1 %1unsaved map from an earlier run waits: see \"Recovered maps\" on the toolbar.").arg(more ? QStringLiteral("more ") : QString())
                      : QStringLiteral("%1 %2unsaved maps from earlier runs wait: see \"Recovered maps\" on the toolbar.")
                            .arg(count)
                            .arg(more ? QStringLiteral("more ") : QString());
}

void RecoverySession::start(const QString &map)
{
    // With a map named, no copy is restored; the status line only counts the copies that wait.
    if (!map.isEmpty()) {
        m_form.openAtStartup(map);
        if (const qsizetype count = m_keeper.waitingCopies().size())
            note(waitingNotice(count, false));
        return;
    }
    QList<RecoveryKeeper::Waiting> waiting = m_keeper.waitingCopies();
    while (!waiting.isEmpty()) {
        // Newest first; one that became unreadable or held meanwhile is
        // passed over (and set aside when unreadable). The map's game folder
        // comes first, so that its tileset entry is shown from its own list.
        const RecoveryKeeper::Waiting copy = waiting.takeFirst();
        // followRestoredMap runs before restore. If restore fails, the callable it returned, when
        // non-empty, is called before the next copy is tried.
        const std::function<void()> back = m_form.followRestoredMap(copy.fileName, true);
        if (m_keeper.restore(copy.path))
            break;
        if (back)
            back();
    }
    // After a success, the list holds the older copies not yet tried. For example, four waiting
    // with the first restored gives "3 more…". If every copy failed, the list is empty and nothing
    // is said.
    if (!waiting.isEmpty())
        note(waitingNotice(waiting.size(), true));
}

void RecoverySession::fillRecoveredMenu()
{
    // Rebuilt on each opening, so the entries match the copies waiting at that moment.
    m_menu->clear();
    const QList<RecoveryKeeper::Waiting> waiting = m_keeper.waitingCopies();
    if (waiting.isEmpty()) {
        m_menu->addAction(QStringLiteral("No unsaved map waits"))->setEnabled(false);
        return;
    }
    for (const RecoveryKeeper::Waiting &copy : waiting) {
        // The map, its folder, when it was kept and what a save would
        // change in its file: copies of one map are told apart.
        const QString name = copy.fileName.isEmpty()
            ? QStringLiteral("(new map)")
            : QStringLiteral("%1 in %2").arg(ShownName::fileName(copy.fileName), ShownName::folder(copy.fileName));
        const QString text = QStringLiteral("%1, kept %2: %3")
                                 .arg(name, QLocale().toString(copy.written, QLocale::ShortFormat), copy.difference);
        QAction *action = m_menu->addAction(ShownName::inMenu(text));
        action->setToolTip(ShownName::toolTip(ShownName::path(copy.fileName)));
        // Path and file name are captured by value, because the loop's list is local and the menu
        // is cleared at its next opening.
        connect(action, &QAction::triggered, this, [this, path = copy.path, fileName = copy.fileName] {
            const std::function<void()> back = m_form.followRestoredMap(fileName, false);
            QString error;
            if (m_keeper.restore(path, &error))
                return;
            if (back)
                back();
            // A failed choice from the menu reports the keeper's error in the status line.
            m_form.statusLine().showMessage(error);
        });
    }
}

void RecoverySession::note(const QString &text)
{
    // Everything said since the start, so that a later note does not hide
    // an earlier one, after what the window says of its game folder.
    m_notes.append(text);
    QString folder = m_form.gameFolderNotice();
    // For example, "Game folder X" becomes "Game folder X." before the notes. An empty notice
    // leaves a leading space, which trimmed() removes.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('.')))
        folder += QLatin1Char('.');
    m_form.statusLine().showNotice((QStringList(folder) + m_notes).join(QLatin1Char(' ')).trimmed());
}

void RecoverySession::writeOnEveryWayOut()
{
    // atexit is reached only when no session was registered. The static flag keeps the hook from
    // being added twice when a later session registers after the first is gone.
    if (sessionAtExit.exchange(this) == nullptr) {
        static bool registered = false;
        if (!registered)
            std::atexit(&RecoverySession::writeAllAtExit);
        registered = true;
    }
    // Only a GUI application receives commitDataRequest; under a QCoreApplication this step is
    // skipped.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::commitDataRequest, this, &RecoverySession::writeAll);
    const int fd = HostSystem::exitRequestDescriptor();
    // A negative descriptor means no signal pipe. A second call keeps the first notifier.
    if (fd < 0 || m_exitRequests)
        return;
    m_exitRequests = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_exitRequests, &QSocketNotifier::activated, this, [this, fd] {
        // A negative result means nothing was taken, and the wake-up is ignored. SIGTERM (15) ends
        // the program with status 143.
        const int signal = HostSystem::takeExitRequest(fd);
        if (signal < 0)
            return;
        writeAll();
        QCoreApplication::exit(128 + signal);
    });
}

bool RecoverySession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::Close)
        writeAll();
    // The event is passed on unchanged, so the window still handles its own close.
    return QObject::eventFilter(watched, event);
}

} // namespace mobrex
