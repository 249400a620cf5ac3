#include "recoverysession.h"

#include "mainform.h"
#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace mobrex {

RecoverySession::RecoverySession(MainForm &form, Services &services, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_keeper(form.document(), folder)
{
    form.installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_keeper, &RecoveryKeeper::writeNow);
    connect(&m_keeper, &RecoveryKeeper::cannotKeep, this, [this, &services](const QString &error) {
        services.message(&m_form,
                         QStringLiteral("Your unsaved changes cannot be kept for the case that the editor closes or dies:\n"
                                        "%1\n\nEditing goes on; save the map to keep them.")
                             .arg(error),
                         QStringLiteral("Unsaved Changes"));
    });
}

void RecoverySession::start(const QString &map)
{
    if (!map.isEmpty()) {
        m_form.openAtStartup(map);
        return;
    }
    if (const std::optional<RecoveryCopy> copy = m_keeper.takeStaleCopy())
        // One undo step; the window follows the document's replaced signal.
        m_form.document().restoreUnsaved(copy->state, copy->fileName);
}

bool RecoverySession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_form && event->type() == QEvent::Close)
        m_keeper.writeNow();
    return QObject::eventFilter(watched, event);
}

} // namespace mobrex
