#pragma once

#include "maptool.h"

#include <optional>

namespace mobrex {

// The grid's own mouse handling, the tool at start-up. A press and every
// move run the same handling: the left button paints 1 (Shift: -1, Ctrl: a
// flag), the right button clears; every press or move raises Edited, except
// a held-button drag beyond the right or lower edge. A press opens a stroke
// of the document and the release closes it, so a whole stroke is one undo
// step; Escape during it puts the grid back and ignores the rest of it.
// The pointer reports where it is now and then, not every cell it crossed:
// a move of the stroke first enters, in order, each cell on the straight
// line from the last cell acted on, so that a fast stroke leaves no holes.
class PenTool : public MapTool
{
public:
    using MapTool::MapTool;

    void press(const Mouse &mouse) override;
    void move(const Mouse &mouse) override;
    void release(const Mouse &mouse) override;
    bool cancel() override;

    // One press (press = true) or move of the handling.
    void action(int button, int shift, float px, float py, bool press);

    static void drawIcon(QPainter &painter);

private:
    // Runs the handling at the centre of each cell between the stroke's last
    // cell and the cell under pos, both ends left out.
    void enterCellsBefore(const Mouse &mouse);
    // Follows the stroke's last cell after an event at pos.
    void trackStroke(QPointF pos);

    // The cell the held left button last acted in, so that a drag deletes
    // one flag per entry into the cross cell, not one per move inside it.
    std::optional<int> m_lastCell;
    // The last cell an event of the stroke acted on, while the pointer has
    // stayed over the grid since; the line to the next cell starts there.
    std::optional<QPoint> m_strokeCell;
    bool m_inStroke = false;
    bool m_cancelled = false; // Escape: the rest of the stroke does nothing
};

} // namespace mobrex
