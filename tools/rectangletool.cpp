/*
 * Supplies ShapeTool with the rectangle's cells for two corners, and draws the tool's icon as a
 * framed white box.
 */
#include "rectangletool.h"

#include "cellshapes.h"

#include <QPainter>

namespace mobrex {

std::vector<QPoint> RectangleTool::shape(QPoint a, QPoint b) const
{
    return CellShapes::rectangle(a, b);
}

void RectangleTool::drawIcon(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 6.5, 15, 11));
}

} // namespace mobrex
