#pragma once

#include "commondialog.h"
#include "mapfile.h"
#include "oneshottimer.h"
#include "tileset.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolBar;

namespace mobrex {

class ColorSelect;
class DistView;
class MapEdit;
class Services;

// The editor's one window. Every value of the map being edited lives in its
// controls and in MapEdit1; there is no separate document. Setting a control
// from code runs its handler at once, nested, and only on a real change:
// the angle's wrap, the height bars' bound and the current flag's limit
// rest on that. Redraws that the window asks for go through Timer1, so a
// burst of them costs one.
class MainForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 621;
    static constexpr int ClientHeight = 449;
    static constexpr int RefreshDelayMs = 100;

    // Reads the tileset list from tilelistPath (normally "tilelist.txt" in
    // the working directory) during start-up.
    MainForm(Services &services, const QString &tilelistPath, QWidget *parent = nullptr);
    ~MainForm() override;

    // The toolbar's one click handler: key is the button's key.
    void TB_ButtonClick(const QString &key);
    void ResetMap();

    // What start-up had to say about the tileset list; shown once the window
    // is on screen.
    QString startupWarning() const { return m_startupWarning; }

    // Controls, by the names the rest of the program uses.
    QToolBar *TB;
    QHash<QString, QIcon> ImageList1;
    MapEdit *MapEdit1;
    QGroupBox *Frame[10]; // Frame[1] .. Frame[9]
    ColorSelect *ColorSelect1;
    QComboBox *TilesetList;
    QLabel *TSlbl;
    QLineEdit *Tiles[4];
    QScrollBar *MatrixHeightSB[2];
    QLabel *MatrixHeighttestlbl[2];
    QLabel *LevelNr;
    QComboBox *GroundType;
    DistView *DistView1;
    QScrollBar *DistViewSB[2];
    QLabel *CarDistLbl;
    QLabel *CurFlagNr;
    QScrollBar *CurFlagSB;
    QLabel *FlagXY;
    QLabel *Label2;
    QLabel *Label1;
    QLabel *NoFlags;
    QScrollBar *ScreensizeSB;
    QLabel *Screensize;
    QLabel *Angle;
    QScrollBar *AngleSB;
    OneShotTimer Timer1;
    CommonDialog CDlg;
    TilesetCatalogue Tilesets;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void buildToolbar();
    void connectHandlers();
    void startUp(const QString &tilelistPath);

    void ScreensizeSB_Change();
    void AngleSB_Change();
    void DistViewSB_Change(int index);
    void MatrixHeightSB_Change();
    void CurFlagSB_Change();
    void TilesetList_Click();
    void MapEdit1_Edited();
    void Timer1_Timer();
    void showFlagXY(int16_t nr);

    void newMap();
    void openMap();
    void saveMap();
    void testMap();
    void putMap(const MapFile &map);
    // The window's values as a map, or an error text when a tile box holds
    // no 16-bit number.
    std::optional<MapFile> gatherMap(QString *error);
    QString describeChanges(const MapFile &read);

    Services &m_services;
    QString m_startupWarning;
    bool m_warningShown = false;
};

} // namespace mobrex
