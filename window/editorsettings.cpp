#include "editorsettings.h"

#include <QDir>
#include <QFileInfo>

namespace mobrex {

namespace {

const QString RecentKey = QStringLiteral("recentMaps");
const QString RouteKey = QStringLiteral("showRoute");
const QString GameFolderKey = QStringLiteral("gameFolder");

// One name per file: a map opened through two spellings of its path is
// listed once.
QString canonical(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

EditorSettings::EditorSettings(const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_settings(fileName.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Mobrex"), QStringLiteral("Mobrex"))
                                    : std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
    m_recent = m_settings->value(RecentKey).toStringList();
    // The editor writes absolute names only; a relative one, written by hand
    // or by something else, would name another file in each working folder.
    m_recent.removeIf([](const QString &name) { return name.isEmpty() || QDir::isRelativePath(name); });
    m_recent = m_recent.mid(0, RecentCount);
    m_showRoute = m_settings->value(RouteKey, false).toBool();
    m_gameFolder = m_settings->value(GameFolderKey).toString();
    if (QDir::isRelativePath(m_gameFolder))
        m_gameFolder.clear();
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &EditorSettings::writeNow);
}

EditorSettings::~EditorSettings()
{
    writeNow();
}

void EditorSettings::addRecentMap(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QString name = canonical(fileName);
    if (!m_recent.isEmpty() && m_recent.first() == name)
        return;
    m_recent.removeAll(name);
    m_recent.prepend(name);
    m_recent = m_recent.mid(0, RecentCount);
    changed(Recent);
}

void EditorSettings::removeRecentMap(const QString &fileName)
{
    if (m_recent.removeAll(fileName) + m_recent.removeAll(canonical(fileName)) > 0)
        changed(Recent);
}

void EditorSettings::setGameFolder(const QString &folder)
{
    const QString absolute = folder.isEmpty() ? QString() : canonical(folder);
    if (absolute == m_gameFolder)
        return;
    m_gameFolder = absolute;
    changed(GameFolder);
}

void EditorSettings::setShowRoute(bool on)
{
    if (on == m_showRoute)
        return;
    m_showRoute = on;
    changed(Route);
}

void EditorSettings::changed(Key key)
{
    m_changed |= key;
    // From the last change: a burst of opens is written once.
    m_timer.start();
}

void EditorSettings::writeNow()
{
    m_timer.stop();
    if (m_changed == 0)
        return;
    // Only the keys changed here: another editor's change of the others,
    // read back by the sync, is kept.
    if (m_changed & Recent)
        m_settings->setValue(RecentKey, m_recent);
    if (m_changed & Route)
        m_settings->setValue(RouteKey, m_showRoute);
    if ((m_changed & GameFolder) && m_gameFolder.isEmpty())
        m_settings->remove(GameFolderKey);
    else if (m_changed & GameFolder)
        m_settings->setValue(GameFolderKey, m_gameFolder);
    m_changed = 0;
    m_settings->sync();
}

} // namespace mobrex
