#include "mapedit.h"

#include "numbers.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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

} // namespace

MapEdit::MapEdit(MapDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_picture(GridPicture::makeImage())
{
    setFixedSize(Side, Side);
    setMouseTracking(true); // moves with no button held are handled too
    // A click takes the keyboard focus from a tile box, so that the keys
    // that follow (Ctrl+Z) speak to the map, not to the box's own typing.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Refresh();
}

void MapEdit::Refresh()
{
    // Drawn at the screen's resolution: a window moved to a screen of
    // another scale gets a picture of that scale at the next redraw.
    const qreal ratio = devicePixelRatioF();
    if (m_picture.devicePixelRatio() != ratio)
        m_picture = GridPicture::makeImage(ratio);
    GridPicture::drawAll(m_picture, grid());
    m_drawn = grid();
    m_drawnValid = true;
    update();
}

void MapEdit::RefreshFlags()
{
    GridPicture::drawFlags(m_picture, grid());
    // Rings drawn again where they were, in other colours, give the picture
    // of the grid with the new current flag; rings of moved flags leave
    // their old rings behind.
    m_drawnValid = m_drawnValid && grid().flags() == m_drawn.flags();
    if (m_drawnValid)
        m_drawn.setflagnr(grid().GetFlagNr());
    update();
}

namespace {

// The cells whose square looks different in a full picture of now than in
// one of drawn: changed values, and the cells of rings that came, went or
// changed colour. Several differences may name one cell.
template <class Mark>
void markChangedCells(const MapGrid &drawn, const MapGrid &now, Mark mark)
{
    for (int x = 0; x < MapGrid::Size; ++x) {
        for (int y = 0; y < MapGrid::Size; ++y) {
            if (drawn.cells()[x][y] != now.cells()[x][y])
                mark(x, y);
        }
    }
    auto ringCell = [&](const MapGrid &grid, int j) {
        const Flag &f = grid.flags()[j];
        // Only rings on the grid show; one off it lies outside the picture.
        if (f.showsRing() && f.x >= 0 && f.x < MapGrid::Size && f.y >= 0 && f.y < MapGrid::Size)
            mark(int(f.x), int(f.y));
    };
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const bool wasCurrent = j == drawn.GetFlagNr();
        const bool isCurrent = j == now.GetFlagNr();
        if (drawn.flags()[j] == now.flags()[j] && wasCurrent == isCurrent)
            continue;
        ringCell(drawn, j);
        ringCell(now, j);
    }
}

} // namespace

void MapEdit::refreshChanged()
{
    if (!m_drawnValid || !m_partialRedraw) {
        Refresh();
        return;
    }
    // A handful of cells change under the mouse; anything larger (a grid
    // changed by other means since the last redraw) is redrawn whole.
    constexpr int MostCells = 16;
    std::array<bool, MapGrid::Size * MapGrid::Size> dirty{};
    int count = 0;
    markChangedCells(m_drawn, grid(), [&](int x, int y) {
        bool &d = dirty[x * MapGrid::Size + y];
        count += d ? 0 : 1;
        d = true;
    });
    if (count > MostCells) {
        Refresh();
        return;
    }
    QRegion region;
    for (int i = 0; i < int(dirty.size()); ++i) {
        if (!dirty[i])
            continue;
        const int x = i / MapGrid::Size;
        const int y = i % MapGrid::Size;
        GridPicture::drawCell(m_picture, grid(), x, y);
        region += GridPicture::cellSquare(x, y);
    }
    m_drawn = grid();
    if (!region.isEmpty())
        update(region);
}

void MapEdit::Clear()
{
    m_document.clearGrid();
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
    if (GridPicture::inCellBox(rx) && GridPicture::inCellBox(ry)) {
        const int col = x / CellSize;
        const int row = y / CellSize;
        // A held button dragged past the right or lower edge: no event.
        if (col >= MapGrid::Size || row >= MapGrid::Size)
            return;
        const int cell = MapLimits::cellIndex(col, row);
        const int32_t before = grid().GetTile(col, row);
        if (button == 1) {
            if (shift == 0) {
                m_document.paintCell(col, row, 1);
            } else if (shift == 1) {
                m_document.paintCell(col, row, -1);
            } else if (shift == 2) {
                // On the cross, moves inside the cell delete nothing more:
                // one deletion per press or per entry into the cell.
                const bool again = MapLimits::isCrossCell(col, row) && m_lastCell == cell;
                if (!again && m_document.placeFlag(col, row))
                    refreshChanged();
            }
            m_document.limitFlagNr();
            m_lastCell = cell;
        } else if (button == 2) {
            m_document.paintCell(col, row, 0);
        }
        if (grid().GetTile(col, row) != before)
            refreshChanged();
    }
    emit Edited();
}

void MapEdit::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another scale: the same picture, drawn anew for it.
    if (m_picture.devicePixelRatio() != devicePixelRatioF())
        Refresh();
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = m_picture.devicePixelRatio();
    if (ratio == 1) {
        painter.drawImage(area, m_picture, area);
        return;
    }
    // The picture's device pixels onto the screen's, one to one.
    painter.drawImage(QRectF(area), m_picture,
                      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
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
    // Only reported: where the pointer is changes nothing of the grid and
    // draws nothing.
    const int x = int(std::floor(pos.x() / CellSize));
    const int y = int(std::floor(pos.y() / CellSize));
    const bool onGrid = x >= 0 && y >= 0 && x < MapGrid::Size && y < MapGrid::Size;
    hover(onGrid ? x : -1, onGrid ? y : -1);
}

void MapEdit::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hover(-1, -1);
}

void MapEdit::hover(int x, int y)
{
    if (m_hovered == QPoint(x, y))
        return;
    m_hovered = QPoint(x, y);
    emit cellHovered(x, y);
}

} // namespace mobrex
