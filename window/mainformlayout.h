#pragma once

#include <QRect>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QWidget;

namespace mobrex {

class ColorSelect;
class DistView;
class MapDocument;
class MapEdit;
class Services;

// The window's fixed layout: every control at its place and size, with its
// range, step and caption as the window opens, named as the rest of the
// program knows it. Ranges and start values come from MapLimits and
// MapDefaults. It knows no handler and no value of the map.
class MainFormLayout
{
public:
    static constexpr int ClientWidth = 621;
    static constexpr int ClientHeight = 449;
    static constexpr QRect ToolbarGeometry{0, 0, ClientWidth, 35};

    // Builds every control but the toolbar and the tile boxes into window.
    MainFormLayout(QWidget *window, MapDocument &document, Services &services);

    // The four tile boxes, made hidden the first time they are asked for,
    // in their places and in the tab order after the tileset list.
    bool hasTileBoxes() const { return Tiles[0] != nullptr; }
    std::array<QLineEdit *, 4> makeTileBoxes();

    MapEdit *MapEdit1;
    QGroupBox *Frame[10] = {}; // Frame[1] .. Frame[9]
    ColorSelect *ColorSelect1;
    QComboBox *TilesetList;
    QLabel *TSlbl;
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
};

} // namespace mobrex
