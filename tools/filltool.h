#pragma once

#include "maptool.h"

#include <optional>

namespace mobrex {

// A click on a cell: the cell and every cell joined to it through edges
// that holds the same value take the value of the button (as the Pen
// paints), as one undo step, at the release. The pointer's region is
// previewed while no button is held.
class FillTool : public MapTool
{
public:
    using MapTool::MapTool;

    void press(const Mouse &mouse) override;
    void move(const Mouse &mouse) override;
    void release(const Mouse &mouse) override;
    void leave() override;
    bool cancel() override;
    void paintPreview(QPainter &painter) const override;

    static void drawIcon(QPainter &painter);

private:
    std::optional<QPoint> m_pressed; // the cell of the press under way
    std::optional<QPoint> m_hover;   // the cell under the pointer
    int32_t m_value = 0;
};

} // namespace mobrex
