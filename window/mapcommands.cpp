#include "mapcommands.h"

#include "gamefolderswitch.h"
#include "hostsystem.h"
#include "services.h"
#include "shownname.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace mobrex {

namespace {

const QString NotSaved = QStringLiteral("Not Saved");
const QString &GameProgram = GameFolderSwitch::GameProgramName;

// The file of a level in folder as the game looks for it: its name in any
// case, as on the game's own system; empty when there is none.
QString levelFileIn(const QString &folder, qint64 level)
{
    const QStringList found = QDir(folder).entryList({QStringLiteral("Race%1.Map").arg(level)}, QDir::Files);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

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
    openFile(*fileName);
}

bool MapCommands::openFile(const QString &fileName)
{
    const std::function<void()> putBack = m_beforeOpen ? m_beforeOpen(fileName) : std::function<void()>();
    const MapDocument::OpenResult result = m_document.open(fileName);
    // A file that cannot be read leaves the map on screen, the file name it
    // was known by and the game folder as they were.
    if (!result.opened && putBack)
        putBack();
    tellOpened(result, fileName, false);
    if (result.opened)
        emit fileOpened(fileName);
    return result.opened;
}

bool MapCommands::reopenFile(const QString &fileName, QString *said)
{
    const MapDocument::OpenResult result = m_document.open(fileName);
    if (!result.opened) {
        *said = result.errorString;
        return false;
    }
    if (!result.check.isClean())
        *said = result.check.summary(fileName);
    emit fileOpened(fileName);
    return true;
}

// The game folder of the start is chosen before the window exists (the
// map's folder, or --game-dir over it): nothing to follow here.
void MapCommands::openAtStartup(const QString &fileName)
{
    const MapDocument::OpenResult result = m_document.openAsStart(fileName);
    tellOpened(result, fileName, !m_shown);
    if (result.opened)
        emit fileOpened(fileName);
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

void MapCommands::refuse(const QString &fileName)
{
    m_refusedName = fileName;
    m_refusedSerial = m_document.mapSerial();
}

void MapCommands::saveMap()
{
    // A refused name belongs to the map it was refused for: another map
    // opened, made new or restored since proposes its own name.
    QString proposed = std::exchange(m_refusedName, QString());
    if (m_refusedSerial != m_document.mapSerial())
        proposed.clear();
    const std::optional<QString> fileName = CDlg.ShowSave(m_window, proposed.isEmpty() ? m_document.fileName() : proposed);
    // The document takes the name only with a save that wrote it: the
    // title, the level and "Test" never name a file that does not hold the
    // map. A refused name is proposed again.
    const bool named = fileName && !fileName->isEmpty();
    const int16_t flags = m_document.countFlags();
    if (flags >= MapLimits::MinimumFlagsToSave && named) {
        if (m_changedOnDisk && m_changedOnDisk(*fileName)
            && !m_services.ask(m_window,
                               QStringLiteral("%1 was changed on disk by another program since the editor read or wrote it.\n"
                                              "Replace it with the map on screen?")
                                   .arg(ShownName::fileName(*fileName)),
                               QStringLiteral("Save"), QStringLiteral("Replace"))) {
            refuse(*fileName);
            return;
        }
        const QString error = m_document.save(*fileName);
        if (!error.isEmpty()) {
            refuse(*fileName);
            m_services.message(m_window, error, NotSaved);
        } else {
            emit fileSaved(*fileName);
        }
    } else if (flags < MapLimits::MinimumFlagsToSave) {
        if (named)
            refuse(*fileName);
        m_services.message(m_window, QStringLiteral("To less flags set. (Min. 2)"), NotSaved);
    }
}

void MapCommands::testMap()
{
    // Nothing is started that would not load the map: each case says why.
    const QString fileName = m_document.fileName();
    if (fileName.isEmpty()) {
        emit said(QStringLiteral("The map has no file yet: the game starts maps named Race<level>.Map, saved in the game folder."));
        return;
    }
    const std::optional<qint64> level = LevelFromFileName(fileName);
    if (!level) {
        emit said(QStringLiteral("%1 names no level: the game starts maps named Race<level>.Map").arg(ShownName::fileName(fileName)));
        return;
    }
    if (*level < 0) {
        emit said(QStringLiteral("%1 names level %2: the game starts levels from 0 up").arg(ShownName::fileName(fileName)).arg(*level));
        return;
    }
    if (!QFileInfo(fileName).isFile()) {
        emit said(QStringLiteral("%1 does not exist: save the map to test it.").arg(ShownName::fileName(fileName)));
        return;
    }
    if (*level > INT16_MAX) {
        m_services.message(m_window, QStringLiteral("Level %1 lies beyond the levels that %2 can start (at most %3).")
                                         .arg(*level).arg(GameProgram).arg(INT16_MAX),
                           QStringLiteral("Test"));
        return;
    }
    // The game loads the level's file from its own folder, the working
    // directory, which need not be the map's.
    const QString gameFolder = m_gameFolder ? m_gameFolder() : QDir::currentPath();
    const QString gameFile = levelFileIn(gameFolder, *level);
    const QString folderShown = ShownName::path(gameFolder);
    if (gameFile.isEmpty()) {
        emit said(QStringLiteral("The game loads Race%1.Map from the game folder %2, which holds none: save the map there to test it.")
                      .arg(*level)
                      .arg(folderShown));
        return;
    }
    const bool sameFile =
        HostSystem::sameFile(HostSystem::systemPath(gameFile), HostSystem::systemPath(fileName)).value_or(false);
    const QString error = m_services.startProgram(GameProgram, {QString::number(*level - 1)});
    if (!error.isEmpty())
        m_services.message(m_window, QStringLiteral("%1 could not be started.\n%2").arg(GameProgram, error), QStringLiteral("Test"));
    else if (!sameFile)
        emit said(QStringLiteral("The game loads %1 from the game folder %2, not the map on screen.").arg(ShownName::fileName(gameFile), folderShown));
    else if (m_document.isModified())
        emit said(QStringLiteral("The game loads %1 as last saved, not the unsaved map on screen.").arg(ShownName::fileName(fileName)));
}

void MapCommands::sayOnceShown(const QString &text, const QString &title)
{
    m_waiting.append({text, title, QString()});
}

void MapCommands::say(const QString &text, const QString &title)
{
    if (m_shown)
        m_services.message(m_window, text, title);
    else
        sayOnceShown(text, title);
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
