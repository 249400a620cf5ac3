#pragma once

#include "shapetool.h"

namespace mobrex {

// Press on one cell, release on another: the cells of the straight line
// between their centres take the value.
class LineTool : public ShapeTool
{
public:
    using ShapeTool::ShapeTool;
    static void drawIcon(QPainter &painter);

protected:
    std::vector<QPoint> shape(QPoint a, QPoint b) const override;
    QString stepName() const override { return QStringLiteral("Line"); }
};

} // namespace mobrex
