/*
 * Edits a rectangular selection of the grid and a pasted block that floats over it. A press starts
 * a drag that either selects cells or moves the selection, or it puts a floating block down. Moves
 * track the pointer's cell and the drag's cell, and the release turns the drag into a new
 * selection or into one `moveRegion` call. Keys call `moveBy`, `turn`, `copy` and `clearCells`,
 * each making one document call. `say` reports refusals and `follow` moves the selection with its
 * block. `paintPreview` draws from the same state: the floating block first, then a selecting
 * frame, then a moving block, then the plain selection.
 */
#include "selecttool.h"

#include "cellclipboard.h"
#include "cellshapes.h"
#include "colour.h"
#include "gridpicture.h"
#include "mapdocument.h"

#include <QKeyEvent>
#include <QPainter>

namespace mobrex {

namespace {

// The cells from a to b, in either order (QRect::normalized counts the
// corners as the edges of the area, not as its cells).
QRect spanOf(QPoint a, QPoint b)
{
    // Both corners are included. For example, (4,1) and (2,5) give x 2 to 4 and y 1 to 5: 3 by 5
    // cells.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPoint clampToGrid(QPoint p)
{
    // A corner outside the grid moves to the nearest edge cell; (-3, Size + 2) becomes (0, Size -
    // 1).
    return {std::clamp(p.x(), 0, MapGrid::Size - 1), std::clamp(p.y(), 0, MapGrid::Size - 1)};
}

std::vector<QPoint> cellsOf(QRect area)
{
    // Every cell of the area, corner to corner inclusive.
    return CellShapes::rectangle(area.topLeft(), area.bottomRight());
}

} // namespace

void SelectTool::press(const Mouse &mouse)
{
    // Only an unmodified left press that begins a gesture acts, and never while a drag is under
    // way.
    if (!mouse.gestureEdge || mouse.button != 1 || mouse.shift != 0 || m_drag != Drag::None)
        return;
    // On the lines between cells a press still finds a cell, the one right of or below the line.
    const std::optional<QPoint> cell = cellUnder(mouse.pos);
    if (m_floating) {
        // A press off the grid puts the block down where it last floated.
        if (cell)
            m_floatAt = *cell;
        putDown();
        return;
    }
    if (!cell)
        return;
    // A press inside the selection moves it; anywhere else starts a new selection, and the old one
    // stays until the release.
    m_drag = m_selection && m_selection->contains(*cell) ? Drag::Moving : Drag::Selecting;
    m_pressCell = m_dragCell = *cell;
    // Becomes true once the drag reaches another cell and stays true if the drag comes back.
    m_leftPressCell = false;
    m_host.updatePreview();
}

void SelectTool::move(const Mouse &mouse)
{
    // Tracked on every move, with or without a button, so a paste lands under the pointer and a
    // floating block follows it.
    m_pointer = cellUnder(mouse.pos);
    if (m_floating && m_pointer && *m_pointer != m_floatAt) {
        m_floatAt = *m_pointer;
        m_host.updatePreview();
    }
    if (m_drag == Drag::None)
        return;
    // A selection ends at the grid's edge; a move may point past it, where
    // the release says what would leave the grid.
    const QPoint towards = cellTowards(mouse.pos);
    // A moving drag keeps cells off the grid, so `moveRegion` gets the whole offset.
    const QPoint cell = m_drag == Drag::Selecting ? clampToGrid(towards) : towards;
    // The preview redraws only when the drag reaches a new cell.
    if (cell == m_dragCell)
        return;
    m_dragCell = cell;
    // A drag from (2,2) to (3,2) and back ends with `m_dragCell` equal to `m_pressCell` but
    // `m_leftPressCell` true, which selects the one cell (2,2).
    m_leftPressCell = m_leftPressCell || cell != m_pressCell;
    m_host.updatePreview();
}

void SelectTool::release(const Mouse &mouse)
{
    if (m_drag == Drag::None || !mouse.gestureEdge)
        return;
    // The drag ends before the redraw, so the drag's frame or block disappears.
    const Drag drag = std::exchange(m_drag, Drag::None);
    m_host.updatePreview();
    if (drag == Drag::Selecting) {
        // A click outside the selection clears it; a drag that came back to
        // its cell selects that one cell.
        m_selection = m_leftPressCell ? std::optional(spanned()) : std::nullopt;
        return;
    }
    // A moving drag released on its press cell makes no call and no step.
    if (m_dragCell != m_pressCell)
        moveBy(m_dragCell - m_pressCell);
}

void SelectTool::leave()
{
    // With the pointer off the grid, a paste goes where its cells were copied from.
    m_pointer.reset();
}

bool SelectTool::cancel()
{
    // Each Escape drops one layer: first a drag, then a floating block, then the selection. A
    // dropped move leaves the map as it was, because `moveRegion` runs only on release.
    if (m_drag != Drag::None)
        m_drag = Drag::None;
    else if (m_floating)
        m_floating.reset();
    else if (m_selection)
        m_selection.reset();
    else
        return false;
    m_host.updatePreview();
    return true;
}

bool SelectTool::key(QKeyEvent &event)
{
    // During a drag, keys are left to the caller.
    if (m_drag != Drag::None)
        return false;
    // The keypad modifier is stripped so that keypad arrows and Enter count as plain keys.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (m_floating) {
        // While a block floats, only plain Return or Enter act; other keys are not taken, so the
        // arrows leave the selection alone.
        if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            putDown();
            return true;
        }
        return false;
    }
    if (!m_selection)
        return false;
    // The platform's cut keys may include Shift+Delete: before Delete.
    if (event.matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    if (event.matches(QKeySequence::Cut)) {
        copy();
        clearCells(QStringLiteral("Cut"));
        return true;
    }
    // Shift+Z is tested before the no-modifier check below, which would otherwise turn it away.
    if (mods == Qt::ShiftModifier && event.key() == Qt::Key_Z) {
        turn(CellBlock::Turn::RotateCounterClockwise);
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_X: turn(CellBlock::Turn::FlipLeftRight); return true;
    case Qt::Key_Y: turn(CellBlock::Turn::FlipTopBottom); return true;
    case Qt::Key_Z: turn(CellBlock::Turn::RotateClockwise); return true;
    case Qt::Key_Left: moveBy({-1, 0}); return true;
    case Qt::Key_Right: moveBy({1, 0}); return true;
    case Qt::Key_Up: moveBy({0, -1}); return true;
    case Qt::Key_Down: moveBy({0, 1}); return true;
    case Qt::Key_Delete:
    // Writes 0 into every selected cell as one step named by `text`.
    case Qt::Key_Backspace: clearCells(QStringLiteral("Delete cells")); return true;
    default: return false;
    }
}

void SelectTool::selectAll()
{
    // Any drag and any floating block are dropped, not put down.
    m_drag = Drag::None;
    m_floating.reset();
    m_selection = MapGrid::wholeGrid();
    m_host.updatePreview();
}

void SelectTool::paste()
{
    QString why;
    // On failure, `take` fills `why`, which the refusal shows.
    const std::optional<CellClipboard::Cells> cells = CellClipboard::take(&why);
    if (!cells) {
        m_host.refuse(QStringLiteral("Nothing to paste: the clipboard holds no cells (%1)").arg(why));
        return;
    }
    m_drag = Drag::None;
    m_floating = cells->block;
    const QPoint fallback = m_selection ? m_selection->topLeft() : QPoint(0, 0);
    // The block is placed under the pointer's cell; failing that, where its cells were copied
    // from; failing that, at the selection's top-left cell; and failing that, at (0,0).
    m_floatAt = m_pointer ? *m_pointer : cells->from.value_or(fallback);
    m_host.updatePreview();
}

QRect SelectTool::spanned() const
{
    return spanOf(m_pressCell, m_dragCell);
}

void SelectTool::copy()
{
    // The top-left cell is stored with the block so that a paste can return it there.
    CellClipboard::put(m_host.document().grid().lift(*m_selection), m_selection->topLeft());
}

void SelectTool::moveBy(QPoint by)
{
    const QRect from = *m_selection;
    // One document call; only `Changed` moves the selection along with its block.
    const MapGrid::RegionEdit result = m_host.document().moveRegion(from, by);
    if (result == MapGrid::RegionEdit::Changed)
        follow(from.translated(by));
    say(result);
}

void SelectTool::turn(CellBlock::Turn turn)
{
    const QRect from = *m_selection;
    const MapGrid::RegionEdit result = m_host.document().turnRegion(from, turn);
    // A rotation keeps the top-left cell.
    if (result == MapGrid::RegionEdit::Changed)
        follow(QRect(from.topLeft(), CellBlock::turnedSize(from.size(), turn)));
    say(result);
}

void SelectTool::clearCells(const QString &text)
{
    // Every selected cell is set to 0 in one call, and so in one step.
    m_host.document().paintCells(cellsOf(*m_selection), 0, text);
}

void SelectTool::putDown()
{
    // The floating block is cleared before the document call, so it is never put down twice.
    const CellBlock block = *std::exchange(m_floating, std::nullopt);
    m_host.document().placeCells(m_floatAt, block);
    // The part past the grid's edge is cut from the new selection. At (Size - 2, 0), a 4 by 1
    // block leaves a 2 by 1 selection; a block wholly off the grid leaves none.
    const QRect placed = QRect(m_floatAt, block.size()).intersected(MapGrid::wholeGrid());
    m_selection = placed.isEmpty() ? std::nullopt : std::optional(placed);
    m_host.updatePreview();
}

void SelectTool::follow(QRect to)
{
    // A whole-grid selection stays whole after a move or a turn, so the keys keep acting on the
    // whole map.
    if (*m_selection != MapGrid::wholeGrid()) {
        const QRect shown = to.intersected(MapGrid::wholeGrid());
        m_selection = shown.isEmpty() ? std::nullopt : std::optional(shown);
    }
    m_host.updatePreview();
}

void SelectTool::say(MapGrid::RegionEdit result)
{
    // An empty reason means there is nothing to report.
    if (const QString why = MapGrid::whyRefused(result); !why.isEmpty())
        m_host.refuse(QStringLiteral("Nothing moved: ") + why);
}

QString SelectTool::hint(std::optional<QPointF> pos) const
{
    Q_UNUSED(pos);
    // Only a floating block has a hint; the position plays no part.
    if (m_floating)
        return QStringLiteral("click or Return: paste here, Escape: drop");
    return {};
}

void SelectTool::drawBlock(QPainter &painter, const CellBlock &block, QPoint at) const
{
    painter.save();
    // Each cell of the block is filled in its value's colour at its place relative to `at`.
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            painter.fillRect(cellBox(at + QPoint(x, y)), ColorFromRgb(GridPicture::cellColour(block.value(x, y))));
    painter.setBrush(Qt::NoBrush);
    const MapGrid &grid = m_host.document().grid();
    // Two circles, of radius 7 and 6 pixels; palette entry 4 marks the current flag and 3 every
    // other flag.
    auto ring = [&](QPoint cell, int nr) {
        const QPointF centre = QRectF(cellBox(cell)).center();
        painter.setPen(ColorFromRgb(GridPicture::paletteColour(nr == grid.GetFlagNr() ? 4 : 3)));
        painter.drawEllipse(centre, 7, 7);
        painter.drawEllipse(centre, 6, 6);
    };
    for (const CellBlock::BlockFlag &f : block.flags())
        ring(at + f.at, f.nr);
    // The flags on the cells under the block stay; those that move with a
    // selection are drawn where they go.
    const QRect under(at, block.size());
    // While a move drag is under way, the selection's own flags are skipped here; they are drawn
    // with the block's flags.
    const std::optional<QRect> moving = m_drag == Drag::Moving ? m_selection : std::nullopt;
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = grid.flags()[j];
        const QPoint cell(int(f.x), int(f.y));
        if (!f.isEmpty() && under.contains(cell) && !(moving && moving->contains(cell)))
            ring(cell, j);
    }
    painter.restore();
}

void SelectTool::paintPreview(QPainter &painter) const
{
    // A floating block hides every other preview.
    if (m_floating) {
        drawBlock(painter, *m_floating, m_floatAt);
        frameCells(painter, QRect(m_floatAt, m_floating->size()));
        return;
    }
    if (m_drag == Drag::Selecting) {
        frameCells(painter, spanned());
        return;
    }
    if (!m_selection)
        return;
    if (m_drag == Drag::Moving && m_dragCell != m_pressCell) {
        // The cells left behind as 0, the block where the release puts it.
        const QPoint to = m_selection->topLeft() + m_dragCell - m_pressCell;
        // An empty block of the selection's size stands for the vacated cells, drawn at the old
        // place.
        drawBlock(painter, CellBlock(m_selection->size()), m_selection->topLeft());
        drawBlock(painter, m_host.document().grid().lift(*m_selection), to);
        frameCells(painter, QRect(to, m_selection->size()));
        return;
    }
    // Without a drag, only the frame of the selection is drawn.
    frameCells(painter, *m_selection);
}

void SelectTool::drawIcon(QPainter &p)
{
    // A grey square inside a dashed frame.
    p.setBrush(QColor(200, 200, 200));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(7, 7, 10, 10));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DashLine));
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
}

} // namespace mobrex
