#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

namespace mobrex {

// What the editor keeps between runs, and nothing else: the maps last opened
// or saved (newest first, at most RecentCount) and whether the route is
// shown. Kept with QSettings in the platform's usual place, or in an INI
// file of the caller's choice (tests point it at a temporary folder).
class EditorSettings
{
public:
    static constexpr int RecentCount = 10;

    // An empty fileName: the platform's place for the user's settings.
    explicit EditorSettings(const QString &fileName = QString());

    // Absolute names only: relative entries of the file are left out.
    QStringList recentMaps() const;
    // fileName goes to the top of the list, once, and the oldest beyond
    // RecentCount drops off.
    void addRecentMap(const QString &fileName);
    void removeRecentMap(const QString &fileName);

    bool showRoute() const;
    void setShowRoute(bool on);

private:
    void setRecentMaps(const QStringList &maps);

    std::unique_ptr<QSettings> m_settings;
};

} // namespace mobrex
