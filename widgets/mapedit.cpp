#include "mapedit.h"

#include "numbers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mobrex {

namespace {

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

constexpr int CrossCell = 0; // cell (0, 0) as x * 16 + y

} // namespace

MapEdit::MapEdit(MapDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_picture(GridPicture::makeImage())
{
    setFixedSize(Side, Side);
    setMouseTracking(true); // moves with no button held are handled too
    setAttribute(Qt::WA_OpaquePaintEvent);
    Refresh();
}

void MapEdit::Refresh()
{
    GridPicture::drawAll(m_picture, grid());
    update();
}

void MapEdit::RefreshFlags()
{
    GridPicture::drawFlags(m_picture, grid());
    update();
}

void MapEdit::Clear()
{
    editGrid().Clear();
    Refresh();
    emit Edited();
}

void MapEdit::MouseAction(int button, int shift, float px, float py, bool press)
{
    if (press)
        m_lastCell.reset();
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
        const int cell = col * MapGrid::Size + row;
        const int32_t before = grid().GetTile(col, row);
        if (button == 1) {
            if (shift == 0) {
                editGrid().PaintCell(col, row, 1);
            } else if (shift == 1) {
                editGrid().PaintCell(col, row, -1);
            } else if (shift == 2) {
                // On the cross, moves inside the cell delete nothing more:
                // one deletion per press or per entry into the cell.
                const bool again = cell == CrossCell && m_lastCell == CrossCell;
                if (!again && editGrid().PlaceFlag(col, row))
                    Refresh();
            }
            editGrid().LimitFlagNr();
            m_lastCell = cell;
        } else if (button == 2) {
            editGrid().PaintCell(col, row, 0);
        }
        if (grid().GetTile(col, row) != before)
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
    // A second button pressed during a stroke belongs to the same stroke.
    if (event->buttons() == event->button())
        m_document.beginStroke();
    mouseEvent(event, true);
}

void MapEdit::mouseMoveEvent(QMouseEvent *event)
{
    mouseEvent(event, false);
}

void MapEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        m_lastCell.reset();
        m_document.endStroke();
    }
}

void MapEdit::mouseEvent(QMouseEvent *event, bool press)
{
    const int button = buttonCode(press ? Qt::MouseButtons(event->button()) : event->buttons());
    const QPointF pos = event->position();
    MouseAction(button, shiftMask(event->modifiers()), float(pos.x()), float(pos.y()), press);
}

} // namespace mobrex
