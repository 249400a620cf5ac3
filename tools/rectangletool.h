#pragma once

#include "shapetool.h"

namespace mobrex {

// Press on one cell, release on another: every cell of the rectangle that
// the two span takes the value.
class RectangleTool : public ShapeTool
{
public:
    using ShapeTool::ShapeTool;
    static void drawIcon(QPainter &painter);

protected:
    std::vector<QPoint> shape(QPoint a, QPoint b) const override;
    QString stepName() const override { return QStringLiteral("Rectangle"); }
};

} // namespace mobrex
