#pragma once

#include "maptool.h"

#include <QString>

#include <optional>
#include <vector>

namespace mobrex {

// A tool whose gesture is a drag from one cell to another: the cells of the
// shape that the two span take the value of the pressed button (as the Pen
// paints) at the release, as one undo step. Cells only, never flags. While
// dragging, the cells that the release would change are previewed; Escape
// drops the drag.
class ShapeTool : public MapTool
{
public:
    using MapTool::MapTool;

    void press(const Mouse &mouse) override;
    void move(const Mouse &mouse) override;
    void release(const Mouse &mouse) override;
    bool cancel() override;
    bool carries() const override { return m_anchor.has_value(); }
    void paintPreview(QPainter &painter) const override;

protected:
    // The cells between the press's cell a and the present cell b.
    virtual std::vector<QPoint> shape(QPoint a, QPoint b) const = 0;
    // The undo step's name.
    virtual QString stepName() const = 0;

private:
    // The cells of the shape whose value would change.
    std::vector<QPoint> changing() const;

    std::optional<QPoint> m_anchor;
    QPoint m_end;
    int32_t m_value = 0;
};

} // namespace mobrex
