/*
 * Carries a drag from press to release. The press fixes the anchor cell and the value, each move
 * shifts the end cell, and the gesture's release paints the subclass's shape between them through
 * the document as one step. While m_anchor is set the tool carries a drag, and release and cancel
 * clear it. Each change of anchor or end asks the host to redraw the preview, which shows only the
 * shape's cells whose value differs.
 */
#include "shapetool.h"

#include "mapdocument.h"

namespace mobrex {

void ShapeTool::press(const Mouse &mouse)
{
    const std::optional<Paint> paint = paintPress(mouse);
    if (m_anchor || !paint)
        return; // a second button during the drag changes nothing
    m_anchor = paint->cell;
    m_end = paint->cell;
    m_value = paint->value;
    m_host.updatePreview();
}

void ShapeTool::move(const Mouse &mouse)
{
    if (!m_anchor)
        return;
    // Over the lines between cells or off the grid, the end stays where it
    // last was.
    if (const std::optional<QPoint> cell = cellAt(mouse.pos); cell && *cell != m_end) {
        m_end = *cell;
        m_host.updatePreview();
    }
}

void ShapeTool::release(const Mouse &mouse)
{
    // Only the release that ends the gesture applies the shape. Other releases during the drag are
    // ignored.
    if (!m_anchor || !mouse.gestureEdge)
        return;
    if (const std::optional<QPoint> cell = cellAt(mouse.pos))
        m_end = *cell;
    // The shape is taken and the anchor cleared before the preview redraw and the paint, so that
    // redraw shows no preview.
    const std::vector<QPoint> cells = shape(*m_anchor, m_end);
    m_anchor.reset();
    m_host.updatePreview();
    m_host.document().paintCells(cells, m_value, stepName());
}

bool ShapeTool::cancel()
{
    if (!m_anchor)
        return false;
    m_anchor.reset();
    m_host.updatePreview();
    return true;
}

std::vector<QPoint> ShapeTool::changing() const
{
    std::vector<QPoint> cells;
    if (!m_anchor)
        return cells;
    const MapGrid &grid = m_host.document().grid();
    // Cells already holding the value are left out. For example, a five-cell line pressed with 1,
    // of which two cells are already 1, previews three cells.
    for (const QPoint &c : shape(*m_anchor, m_end))
        if (grid.cells()[c.x()][c.y()] != m_value)
            cells.push_back(c);
    return cells;
}

void ShapeTool::paintPreview(QPainter &painter) const
{
    markCells(painter, changing(), m_value);
}

} // namespace mobrex
