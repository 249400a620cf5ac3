#include "editorsettings.h"

#include <QDir>
#include <QFileInfo>

namespace mobrex {

namespace {

const QString RecentKey = QStringLiteral("recentMaps");
const QString RouteKey = QStringLiteral("showRoute");

// One name per file: a map opened through two spellings of its path is
// listed once.
QString canonical(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

EditorSettings::EditorSettings(const QString &fileName)
    : m_settings(fileName.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Mobrex"), QStringLiteral("Mobrex"))
                                    : std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

QStringList EditorSettings::recentMaps() const
{
    QStringList maps = m_settings->value(RecentKey).toStringList();
    // The editor writes absolute names only; a relative one, written by hand
    // or by something else, would name another file in each working folder.
    maps.removeIf([](const QString &name) { return name.isEmpty() || QDir::isRelativePath(name); });
    return maps.mid(0, RecentCount);
}

void EditorSettings::addRecentMap(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QString name = canonical(fileName);
    QStringList maps = recentMaps();
    maps.removeAll(name);
    maps.prepend(name);
    setRecentMaps(maps.mid(0, RecentCount));
}

void EditorSettings::removeRecentMap(const QString &fileName)
{
    QStringList maps = recentMaps();
    if (maps.removeAll(fileName) + maps.removeAll(canonical(fileName)) > 0)
        setRecentMaps(maps);
}

bool EditorSettings::showRoute() const
{
    return m_settings->value(RouteKey, false).toBool();
}

void EditorSettings::setShowRoute(bool on)
{
    m_settings->setValue(RouteKey, on);
    m_settings->sync();
}

void EditorSettings::setRecentMaps(const QStringList &maps)
{
    m_settings->setValue(RecentKey, maps);
    // Another editor started meanwhile sees the list at once.
    m_settings->sync();
}

} // namespace mobrex
