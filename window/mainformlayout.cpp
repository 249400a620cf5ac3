/*
 * Builds the window's fixed controls at absolute pixel places. The constructor makes the map grid,
 * the framed groups and the bars, labels and combo boxes inside them, each through a small helper
 * that sets geometry, range, start value and colour. A control made into a frame is placed
 * relative to that frame and is a child of it, so the frame's widget tree owns it. The four tile
 * boxes are left out of the constructor: the first makeTileBoxes call makes them, and every later
 * call returns those same four.
 */
#include "mainformlayout.h"

#include "captions.h"
#include "colorselect.h"
#include "distview.h"
#include "groupframe.h"
#include "keptscrollbar.h"
#include "mapedit.h"
#include "maplimits.h"
#include "textlabel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <utility>

namespace mobrex {

namespace {

// An invalid colour (the default) keeps the palette's text colour; any other replaces only the
// WindowText role, so the background is untouched.
QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry, QColor colour = QColor(),
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new TextLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    if (colour.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }
    return label;
}

QScrollBar *makeBar(QWidget *parent, Qt::Orientation orientation, QRect geometry, Range range, int value, int pageStep = 1)
{
    auto *bar = new KeptScrollBar(orientation, parent);
    bar->setGeometry(geometry);
    // The range is set before the value because setValue clamps to the current range, and a fresh
    // bar's range is 0 to 99; in the other order a start value above 99 would be cut to 99.
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(1);
    // The page step is the jump for a click in the trough or for Page Up and Page Down; 1 unless
    // the caller gives one.
    bar->setPageStep(pageStep);
    bar->setValue(value);
    // Tab reaches every bar, in the order they are made; a click leaves the
    // focus where it was, as it always did.
    bar->setFocusPolicy(Qt::TabFocus);
    return bar;
}

QGroupBox *makeFrame(QWidget *parent, const QString &title, QRect geometry)
{
    auto *frame = new GroupFrame(title, parent);
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

MainFormLayout::MainFormLayout(QWidget *window, MapDocument &document, Services &services)
{
    MapEdit1 = new MapEdit(document, window);
    // (8, 48) puts the grid just under the 35-pixel toolbar; its size is left to MapEdit itself.
    MapEdit1->move(8, 48);

    // Frames are stored at the index the rest of the program knows them by, so Frame[0] stays
    // null.
    Frame[4] = makeFrame(window, QStringLiteral("Background Color:"), {8, 368, 321, 73});
    ColorSelect1 = new ColorSelect(services, Frame[4]);
    ColorSelect1->setGeometry(8, 16, 304, 49);

    Frame[1] = makeFrame(window, QStringLiteral("Tileset"), {336, 40, 137, 113});
    TilesetList = new QComboBox(Frame[1]);
    TilesetList->setGeometry(8, 16, 121, 21);
    TilesetList->setEditable(false);
    // The label starts hidden and with 9-pixel text.
    TSlbl = makeLabel(Frame[1], QStringLiteral("---Ground------------Path------"), {8, 48, 121, 17}, QColor(128, 0, 128));
    TSlbl->hide();
    QFont dashes = TSlbl->font();
    dashes.setPixelSize(9);
    TSlbl->setFont(dashes);

    Frame[2] = makeFrame(window, QStringLiteral("Matrix Heights:"), {336, 160, 137, 209});
    MatrixHeightSB[0] = makeBar(Frame[2], Qt::Vertical, {8, 16, 17, 145}, MapLimits::RaceHeight, MapDefaults::RaceHeight);
    // This bar's range is the one MapLimits gives for the default race height, not a fixed one.
    MatrixHeightSB[1] = makeBar(Frame[2], Qt::Vertical, {32, 16, 17, 145}, MapLimits::MatrixHeightExtra(MapDefaults::RaceHeight),
                                MapDefaults::MatrixHeightExtra);
    MatrixHeighttestlbl[0] = makeLabel(Frame[2], Captions::raceHeightAtStart(), {8, 168, 121, 17}, QColor(0, 0, 128));
    MatrixHeighttestlbl[1] = makeLabel(Frame[2], Captions::maxMatrixHeightAtStart(), {8, 184, 121, 17}, QColor(0, 0, 128));
    // Frame[9] sits inside Frame[2], at its top right corner.
    Frame[9] = makeFrame(Frame[2], QStringLiteral("Level:"), {88, 0, 49, 41});
    LevelNr = makeLabel(Frame[9], QLatin1String(Captions::LevelAtStart), {16, 16, 17, 17}, QColor(), Qt::AlignRight | Qt::AlignVCenter);

    Frame[5] = makeFrame(window, QStringLiteral("Ground Type"), {336, 376, 153, 65});
    GroundType = new QComboBox(Frame[5]);
    GroundType->setGeometry(8, 24, 137, 21);
    {
        // The first item would select itself; start-up selects it.
        const QSignalBlocker blocker(GroundType);
        for (const char *name : MapLimits::GroundTypeNames)
            GroundType->addItem(QLatin1String(name));
        // With the blocker in place, neither the additions nor this reset emit a change. The index
        // of -1 leaves nothing selected, so start-up's selection of the first item is a real
        // change and runs the handler.
        GroundType->setCurrentIndex(-1);
    }

    Frame[3] = makeFrame(window, QStringLiteral("View Distance"), {480, 40, 81, 185});
    DistView1 = new DistView(Frame[3]);
    DistView1->move(8, 16);
    // Page steps differ per bar: 10 for the view distance, 5 for the car distance, 15 for the
    // angle and 10 for the screen size.
    DistViewSB[0] = makeBar(Frame[3], Qt::Vertical, {32, 16, 17, 161}, MapLimits::ViewDistance, MapDefaults::ViewDistance, 10);
    DistViewSB[1] = makeBar(Frame[3], Qt::Vertical, {56, 112, 17, 65}, MapLimits::CarDistance, MapDefaults::CarDistance, 5);
    CarDistLbl = makeLabel(Frame[3], Captions::carDistanceAtStart(), {56, 88, 17, 17}, QColor(),
                           Qt::AlignRight | Qt::AlignVCenter);

    Frame[7] = makeFrame(window, QStringLiteral("Flags"), {480, 232, 137, 137});
    const QColor flagText(64, 64, 0);
    CurFlagNr = makeLabel(Frame[7], Captions::currentFlagAtStart(), {8, 16, 121, 17}, flagText, Qt::AlignCenter);
    CurFlagSB = makeBar(Frame[7], Qt::Horizontal, {8, 32, 121, 17}, MapLimits::CurrentFlag, 0);
    FlagXY = makeLabel(Frame[7], Captions::flagCellAtStart(), {8, 56, 121, 17}, flagText, Qt::AlignCenter);
    Label2 = makeLabel(Frame[7], QStringLiteral("Deleting A Flag:"), {8, 72, 121, 17}, QColor(192, 0, 0), Qt::AlignCenter);
    Label1 = makeLabel(Frame[7], QStringLiteral("Put the flag on the cross in the uperleft corner."), {8, 87, 121, 27},
                       QColor(128, 0, 0), Qt::AlignLeft | Qt::AlignTop);
    // Word wrap lets the instruction run over the label's 27-pixel height instead of being cut at
    // its width.
    Label1->setWordWrap(true);
    NoFlags = makeLabel(Frame[7], Captions::totalFlagsAtStart(), {8, 113, 121, 17}, QColor(0, 64, 64), Qt::AlignCenter);

    Frame[6] = makeFrame(window, QStringLiteral("Screen Size"), {496, 376, 121, 65});
    ScreensizeSB = makeBar(Frame[6], Qt::Horizontal, {8, 16, 105, 17}, MapLimits::ScreenSize, MapDefaults::ScreenSize, 10);
    Screensize = makeLabel(Frame[6], Captions::screenSizeAtStart(), {8, 40, 105, 17}, QColor(0, 128, 0));

    Frame[8] = makeFrame(window, QStringLiteral("Angle:"), {568, 40, 49, 185});
    Angle = makeLabel(Frame[8], Captions::angleAtStart(), {8, 24, 33, 17}, QColor(0, 0, 255), Qt::AlignCenter);
    AngleSB = makeBar(Frame[8], Qt::Vertical, {16, 48, 17, 129}, MapLimits::AngleBar, MapDefaults::Angle, 15);

    // What a screen reader calls each control: one name each, where the
    // captions name two bars at once ("Matrix Heights:") or none.
    const std::pair<QWidget *, const char *> names[] = {
        {MatrixHeightSB[0], "Race height"}, {MatrixHeightSB[1], "Max matrix height"},
        {DistViewSB[0], "View distance"},   {DistViewSB[1], "Car distance"},
        {CurFlagSB, "Current flag"},        {ScreensizeSB, "Screen size"},
        {AngleSB, "Angle"},                 {TilesetList, "Tileset"},
        {GroundType, "Ground type"},
    };
    // Each name is Latin-1 text from the table above.
    for (const auto &[control, name] : names)
        control->setAccessibleName(QLatin1String(name));
}

std::array<QLineEdit *, 4> MainFormLayout::makeTileBoxes()
{
    // All four boxes are made together, so the first one being null stands for all of them. A
    // second call skips making the boxes and setting the tab order again.
    if (!Tiles[0]) {
        // A line edit lays out its first, empty text in the application's
        // font before it takes the window's, and loading that font is most
        // of what making one costs: about 2 ms of start-up, for boxes that
        // most maps never show.
        const QPoint places[4] = {{8, 64}, {8, 88}, {72, 64}, {72, 88}};
        for (int k = 0; k < 4; ++k) {
            Tiles[k] = new QLineEdit(Frame[1]);
            Tiles[k]->setGeometry(QRect(places[k], QSize(57, 19)));
            // The screen-reader names run from "Tile 1" to "Tile 4".
            Tiles[k]->setAccessibleName(QStringLiteral("Tile %1").arg(k + 1));
            Tiles[k]->hide();
        }
        // Into the tab order where a box made with the rest would be: after
        // the tileset list, down the left column, then the right.
        QWidget::setTabOrder(TilesetList, Tiles[0]);
        for (int k = 1; k < 4; ++k)
            QWidget::setTabOrder(Tiles[k - 1], Tiles[k]);
    }
    return {Tiles[0], Tiles[1], Tiles[2], Tiles[3]};
}

} // namespace mobrex
