#pragma once

#include "diskwatcher.h"
#include "editorsettings.h"
#include "gamefolderswitch.h"
#include "gesturetracker.h"
#include "mainformlayout.h"
#include "maintoolbar.h"
#include "mapcommands.h"
#include "mapdocument.h"
#include "oneshottimer.h"
#include "statusline.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;

namespace mobrex {
class MapDrop;
}

namespace mobrex {

class Services;

// The editor's one window: the wiring between its controls and the map
// document, and the handlers by their old names. A handler sends the
// user's change to the document; what changed comes back through the
// document's signals, whoever made it, and the window shows it (showing:
// the handlers only update the labels meanwhile). Setting a control from
// code runs its handler at once, nested, and only on a real change.
// Redraws that the window asks for go through Timer1, so a burst of them
// costs one.
//
// The layout is MainFormLayout's, the toolbar and its keys MainToolbar's,
// the gestures GestureTracker's, the file commands and their messages
// MapCommands', the label texts Captions'.
class MainForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshDelayMs = 100;

    // Reads the tileset list from tilelistPath (normally "tilelist.txt" in
    // the working directory) during start-up; when that folder is no game
    // folder and was not named (start), from the game folder of the last
    // run. What the editor keeps between runs goes to settingsFile, or to
    // the platform's place when empty.
    MainForm(Services &services, const QString &tilelistPath, QWidget *parent = nullptr,
             const QString &settingsFile = QString(), GameFolderSwitch::StartFolder start = GameFolderSwitch::StartFolder::Working);
    ~MainForm() override;

    // Opens fileName as the open command would, as the start of the undo
    // history; what there is to say is said once the window is on screen.
    void openAtStartup(const QString &fileName);
    // An unsaved map of an earlier run about to be put back brings the game
    // folder of its file, as an open does; at start-up only when the
    // command line named none. Returns what goes back when it cannot be
    // put back.
    std::function<void()> followRestoredMap(const QString &fileName, bool atStartUp);
    // The map being edited, for what keeps it across runs.
    MapDocument &document() { return m_document; }
    // The line under the controls, for notices that need no dialog.
    StatusLine &statusLine() { return *m_statusLine; }
    // What the editor keeps between runs.
    EditorSettings &settings() { return m_settings; }
    // What the status line last said about the game folder: the one taken
    // at start-up or moved to, or that there is none yet.
    QString gameFolderNotice() const { return m_folderNotice; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tests' one way in (tests/mainformprobe.h).
    friend class MainFormProbe;

    void connectHandlers();
    void watchGestures();
    void startUp(const QString &tilelistPath, GameFolderSwitch::StartFolder start);
    // The folder of tilelistPath, or the one of the last run when that is
    // no game folder; says on the status line what was taken.
    QString startFolder(const QString &tilelistPath, GameFolderSwitch::StartFolder start);
    // Makes the catalogue the document's and the tileset list's.
    void useTilesets(TilesetCatalogue catalogue);
    // Makes the folder of a map about to be opened the game folder when it
    // is one; returns what goes back to the old one.
    std::function<void()> followGameFolder(const QString &fileName);
    void showGameFolder();
    void sayAboutGameFolder(const QString &text);
    // The tool in use, by its name and key, at the status line's end.
    void showActiveTool(const QString &key);
    std::array<QLineEdit *, 4> tileBoxes();

    // What the document announces, shown.
    void showDocument(const MapState &state);
    void showReplaced(const MapState &state);
    void showTileBoxes(const MapState &state);
    void showCurrentFlag(const FlagStatus &flags);
    void showFlagCount(const FlagStatus &flags);
    void updateTitle(const QString &name, bool modified);

    // The desktop around the map: the pointer's place, the file on disk,
    // the recent maps, files dropped on the window.
    void connectDesktop();
    void showHovered();
    // The map's file as another program left it: looked at once no dialog
    // is open and no button held (a stroke is never broken by a reload).
    void lookAtDisk();
    void sayAboutDisk(const QString &text);
    void fileKnown(const QString &fileName);
    void fillRecentMenu();
    void openRecent(const QString &fileName);
    void openDropped(const QStringList &fileNames);

    // The handlers.
    void TB_ButtonClick(const QString &key);
    void ResetMap();
    void ScreensizeSB_Change();
    void AngleSB_Change();
    void DistViewSB_Change(int index);
    void MatrixHeightSB_Change(int index);
    void CurFlagSB_Change();
    void TilesetList_Click();
    void GroundType_Click();
    void MapEdit1_Edited();
    void ColorSelect1_Change();
    void Timer1_Timer();

    MapDocument m_document;
    EditorSettings m_settings;
    MainToolbar m_toolbar;
    MainFormLayout m_ui;
    GestureTracker m_gestures;
    MapCommands m_commands;
    OneShotTimer Timer1;
    StatusLine *m_statusLine;
    DiskWatcher m_diskWatcher;
    MapDrop *m_drop = nullptr;
    QPoint m_hovered{-1, -1}; // the grid cell under the pointer
    bool m_overGauge = false;
    QString m_diskNotice; // what the status line says about the file on disk
    QTimer *m_diskLater = nullptr; // lookAtDisk again, after a dialog or a gesture
    QString m_startupWarning;
    QString m_gameFolder; // absolute: where the tileset list was read
    bool m_inGameFolder = false; // m_gameFolder holds the tileset list or the game
    bool m_folderNamed = false;  // the command line named the game folder
    QString m_folderNotice;
    bool m_showing = false; // the controls are being set to the document's values
    std::optional<FlagStatus> m_shownFlags; // what the flag labels show, when known
    bool m_iconSet = false;
};

} // namespace mobrex
