/*
 * Gives ShapeTool its shape, the cells CellShapes::line picks between two cells, and draws the
 * tool's icon as a thick diagonal stroke.
 */
#include "linetool.h"

#include "cellshapes.h"

#include <QPainter>

namespace mobrex {

std::vector<QPoint> LineTool::shape(QPoint a, QPoint b) const
{
    return CellShapes::line(a, b);
}

void LineTool::drawIcon(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 19), QPointF(19, 5));
}

} // namespace mobrex
