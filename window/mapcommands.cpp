#include "mapcommands.h"

#include "services.h"

#include <QTimer>
#include <QWidget>

namespace mobrex {

namespace {

const QString NotSaved = QStringLiteral("Not Saved");
const QString GameProgram = QStringLiteral("vezzo.exe");

} // namespace

MapCommands::MapCommands(QWidget *window, Services &services, MapDocument &document)
    : CDlg(services)
    , m_window(window)
    , m_services(services)
    , m_document(document)
{
    CDlg.Filter = QStringLiteral("Race Map|Race*.Map");
}

void MapCommands::openMap()
{
    const std::optional<QString> fileName = CDlg.ShowOpen(m_window, m_document.fileName());
    if (!fileName || fileName->isEmpty())
        return;
    // A file that cannot be read leaves the map on screen, and the file name
    // it was known by, as they were.
    tellOpened(m_document.open(*fileName), *fileName, false);
}

void MapCommands::openAtStartup(const QString &fileName)
{
    tellOpened(m_document.openAsStart(fileName), fileName, !m_shown);
}

void MapCommands::tellOpened(const MapDocument::OpenResult &result, const QString &fileName, bool later)
{
    Message m;
    if (!result.opened)
        m = {result.errorString, QStringLiteral("Not Opened"), QString()};
    else if (!result.check.isClean())
        m = {result.check.summary(fileName), QStringLiteral("Opened With Changes"), result.check.details()};
    else
        return;
    if (later)
        m_waiting.append(m);
    else
        m_services.message(m_window, m.text, m.title, m.details);
}

void MapCommands::saveMap()
{
    const std::optional<QString> fileName = CDlg.ShowSave(m_window, m_document.fileName());
    if (fileName)
        m_document.setFileName(*fileName);
    const int16_t flags = m_document.countFlags();
    if (flags >= MapLimits::MinimumFlagsToSave && fileName && !fileName->isEmpty()) {
        const QString error = m_document.save(*fileName);
        if (!error.isEmpty())
            m_services.message(m_window, error, NotSaved);
    } else if (flags < MapLimits::MinimumFlagsToSave) {
        m_services.message(m_window, QStringLiteral("To less flags set. (Min. 2)"), NotSaved);
    }
}

void MapCommands::testMap()
{
    const std::optional<qint64> level = LevelFromFileName(m_document.fileName());
    if (!level || *level < 0)
        return;
    if (*level > INT16_MAX) {
        m_services.message(m_window, QStringLiteral("Level %1 lies beyond the levels that %2 can start (at most %3).")
                                         .arg(*level).arg(GameProgram).arg(INT16_MAX),
                           QStringLiteral("Test"));
        return;
    }
    const QString error = m_services.startProgram(GameProgram, {QString::number(*level - 1)});
    if (!error.isEmpty())
        m_services.message(m_window, QStringLiteral("%1 could not be started.\n%2").arg(GameProgram, error), QStringLiteral("Test"));
}

void MapCommands::sayOnceShown(const QString &text, const QString &title)
{
    m_waiting.append({text, title, QString()});
}

void MapCommands::windowShown()
{
    if (m_shown)
        return;
    m_shown = true;
    if (m_waiting.isEmpty())
        return;
    // Once the window is on screen, not before it.
    QTimer::singleShot(0, m_window, [this] {
        const QList<Message> messages = std::exchange(m_waiting, {});
        for (const Message &m : messages)
            m_services.message(m_window, m.text, m.title, m.details);
    });
}

} // namespace mobrex
