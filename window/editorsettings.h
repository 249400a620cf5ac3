#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace mobrex {

// What the editor keeps between runs, and nothing else: the maps last opened
// or saved (newest first, at most RecentCount), the game folder last in use
// and whether the route is shown. Kept with QSettings in the platform's
// usual place, or in an INI file of the caller's choice (tests point it at
// a temporary folder).
//
// Writing the file ends in a sync to the disk (about a millisecond, more on
// a busy disk), so a change is held here and written WriteDelayMs after the
// last one, by writeNow() on the ways out of the program (the window's
// close, a signal, the session's end), or when the settings are destroyed;
// never on the path of an open or a save.
class EditorSettings : public QObject
{
    Q_OBJECT

public:
    static constexpr int RecentCount = 10;
    static constexpr int WriteDelayMs = 1000;

    // An empty fileName: the platform's place for the user's settings.
    explicit EditorSettings(const QString &fileName = QString(), QObject *parent = nullptr);
    // Writes what is still held.
    ~EditorSettings() override;

    // Absolute names only: relative entries of the file are left out.
    QStringList recentMaps() const { return m_recent; }
    // fileName goes to the top of the list, once, and the oldest beyond
    // RecentCount drops off.
    void addRecentMap(const QString &fileName);
    void removeRecentMap(const QString &fileName);

    // The game folder last in use, absolute; empty when none is kept.
    QString gameFolder() const { return m_gameFolder; }
    // An empty folder forgets it.
    void setGameFolder(const QString &folder);

    bool showRoute() const { return m_showRoute; }
    void setShowRoute(bool on);

    // Writes the changes held, waiting for the disk; nothing when none is.
    void writeNow();
    // Whether a change waits to be written.
    bool pending() const { return m_changed != 0; }

private:
    enum Key { Recent = 1, Route = 2, GameFolder = 4 };
    void changed(Key key);

    std::unique_ptr<QSettings> m_settings;
    QStringList m_recent;
    QString m_gameFolder;
    bool m_showRoute = false;
    int m_changed = 0; // the Keys held but not written
    QTimer m_timer;
};

} // namespace mobrex
