#pragma once

#include "commondialog.h"
#include "mapdocument.h"
#include "oneshottimer.h"
#include "tileset.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <array>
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

// The editor's one window. The map being edited is the MapDocument; the
// controls show it and send it the user's changes, and the document applies
// the map's rules (the angle's wrap, the height bound, the current flag's
// limit) and keeps the undo history. Setting a control from code runs its
// handler at once, nested, and only on a real change; while the window
// shows the document's values, the handlers only update the labels.
// Redraws that the window asks for go through Timer1, so a burst of them
// costs one.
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

    // The toolbar's one click handler: key is the button's key. The keys
    // of the commands come here too.
    void TB_ButtonClick(const QString &key);
    void ResetMap();

    // Opens fileName as the open command would, as the start of the undo
    // history; what there is to say is said once the window is on screen.
    void openAtStartup(const QString &fileName);
    // Puts back a map kept from an earlier run, as one undo step.
    void restoreUnsaved(const MapState &state, const QString &fileName);

    MapDocument &document() { return m_document; }

    // What start-up had to say about the tileset list; shown once the window
    // is on screen.
    QString startupWarning() const { return m_startupWarning; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The four tile boxes, made hidden and filled from the map the first time
    // anything needs them: shown for a tileset without numbers of its own,
    // or asked for here.
    std::array<QLineEdit *, 4> tileBoxes();

    // Controls, by the names the rest of the program uses.
    QToolBar *TB;
    QHash<QString, QIcon> ImageList1;
    MapEdit *MapEdit1;
    QGroupBox *Frame[10]; // Frame[1] .. Frame[9]
    ColorSelect *ColorSelect1;
    QComboBox *TilesetList;
    QLabel *TSlbl;
    // Made when first needed, as most maps never show them (tileBoxes()).
    QLineEdit *Tiles[4] = {};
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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void buildToolbar();
    void connectHandlers();
    void watchGestures();
    void startUp(const QString &tilelistPath);
    // Sets every control to the document's values; the handlers only
    // update the labels meanwhile.
    void showDocument();
    // Shows the document after undo, redo, new or open, at once.
    void showReplaced();
    void updateTitle();
    void newGesture();

    void ScreensizeSB_Change();
    void AngleSB_Change();
    void DistViewSB_Change(int index);
    void MatrixHeightSB_Change(int index);
    void CurFlagSB_Change();
    void TilesetList_Click();
    void MapEdit1_Edited();
    void Timer1_Timer();
    void showFlagXY(int16_t nr);

    void ColorSelect1_Change();
    void newMap();
    void openMap();
    void saveMap();
    void testMap();
    // Says what an open had to say: now, or once the window is on screen.
    void tellOpened(const MapDocument::OpenResult &result, const QString &fileName, bool later);

    Services &m_services;
    MapDocument m_document;
    QString m_startupWarning;
    struct Message
    {
        QString text;
        QString title;
        QString details;
    };
    QList<Message> m_startupMessages; // said once the window is on screen
    bool m_shown = false;
    bool m_showing = false; // the controls are being set to the document's values
    int m_lastGesture = 0;
};

} // namespace mobrex
