#include "mapedit.h"

#include "colour.h"
#include "drawsurface.h"
#include "numbers.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace mobrex {

namespace {

// The six colours of the grid, for cell values -1 to 4. The background
// (index 2) shows as the lines between the cells; index 3 rings the flags,
// index 4 rings the current flag and draws the cross.
constexpr std::array<uint32_t, 6> Palette = {
    RGB(127, 127, 127), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255),
};

constexpr uint32_t paletteColour(int index)
{
    return Palette[index + 1];
}

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code += 1;
    if (buttons & Qt::RightButton)
        code += 2;
    if (buttons & Qt::MiddleButton)
        code += 4;
    // Any further button only has to make the code differ from 1 and 2.
    if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        code += 8;
    return code;
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask += 1;
    if (modifiers & Qt::ControlModifier)
        mask += 2;
    if (modifiers & Qt::AltModifier)
        mask += 4;
    return mask;
}

// The pointer position as a pixel: nearest, ties to even. Positions far off
// the widget are clamped so that they stay integers; they act on nothing.
int32_t toPixel(float v)
{
    if (std::isnan(v))
        return -1;
    return static_cast<int32_t>(roundHalfEven(std::clamp(v, -1.0e9f, 1.0e9f)));
}

} // namespace

MapEdit::MapEdit(QWidget *parent)
    : QWidget(parent)
    , m_picture(Side, Side, QImage::Format_RGB32)
{
    setFixedSize(Side, Side);
    setMouseTracking(true); // moves with no button held are handled too
    setAttribute(Qt::WA_OpaquePaintEvent);
    Refresh();
}

uint32_t MapEdit::CellColour(int32_t value)
{
    return value >= -1 && value <= 4 ? paletteColour(value) : FallbackColour;
}

void MapEdit::Refresh()
{
    DrawSurface surface(m_picture);
    surface.FillBox(0, 0, Side, Side, paletteColour(2));
    const MapGrid::Cells &cells = m_grid.cells();
    for (int y = 0; y < MapGrid::Size; ++y) {
        for (int x = 0; x < MapGrid::Size; ++x) {
            surface.FillBox(float(CellSize * x + 2), float(CellSize * y + 2), float(CellSize * x + 18), float(CellSize * y + 18),
                            CellColour(cells[x][y]));
        }
    }
    RefreshFlags();
    surface.Line(13, 7, 6, 14, paletteColour(4));
    surface.Line(7, 7, 14, 14, paletteColour(4));
    update();
}

void MapEdit::RefreshFlags()
{
    DrawSurface surface(m_picture);
    const MapGrid::Flags &flags = m_grid.flags();
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = flags[j];
        // Greater than 0, not different from 0: a flag at negative
        // coordinates is not drawn either.
        if (!(f.x > 0 || f.y > 0))
            continue;
        const uint32_t colour = j == m_grid.GetFlagNr() ? paletteColour(4) : paletteColour(3);
        const float cx = 10 + 20 * f.x;
        const float cy = 10 + 20 * f.y;
        surface.Circle(cx, cy, 7, colour);
        surface.Circle(cx, cy, 6, colour);
    }
    update();
}

void MapEdit::Clear()
{
    m_grid.Clear();
    Refresh();
    emit Edited();
}

void MapEdit::MouseAction(int button, int shift, float px, float py)
{
    const int32_t x = toPixel(px);
    const int32_t y = toPixel(py);
    // The remainder keeps the sign of the position, so anything left of or
    // above the widget falls out here together with the lines between cells.
    const int32_t rx = x % CellSize;
    const int32_t ry = y % CellSize;
    if (rx >= 2 && rx <= 18 && ry >= 2 && ry <= 18) {
        const int col = x / CellSize;
        const int row = y / CellSize;
        // A held button dragged past the right or lower edge: no event.
        if (col > 15 || row > 15)
            return;
        const int32_t before = m_grid.GetTile(col, row);
        if (button == 1) {
            if (shift == 0) {
                m_grid.PaintCell(col, row, 1);
            } else if (shift == 1) {
                m_grid.PaintCell(col, row, -1);
            } else if (shift == 2) {
                if (m_grid.PlaceFlag(col, row))
                    Refresh();
            }
            m_grid.LimitFlagNr();
        } else if (button == 2) {
            m_grid.PaintCell(col, row, 0);
        }
        if (m_grid.GetTile(col, row) != before)
            Refresh();
    }
    emit Edited();
}

void MapEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void MapEdit::resizeEvent(QResizeEvent *)
{
    if (height() != Side)
        resize(width(), Side);
    if (width() != Side)
        resize(Side, height());
    Refresh();
}

void MapEdit::mousePressEvent(QMouseEvent *event)
{
    mouseEvent(event, true);
}

void MapEdit::mouseMoveEvent(QMouseEvent *event)
{
    mouseEvent(event, false);
}

void MapEdit::mouseEvent(QMouseEvent *event, bool press)
{
    const int button = buttonCode(press ? Qt::MouseButtons(event->button()) : event->buttons());
    const QPointF pos = event->position();
    MouseAction(button, shiftMask(event->modifiers()), float(pos.x()), float(pos.y()));
}

} // namespace mobrex
