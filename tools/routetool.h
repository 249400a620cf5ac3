#pragma once

#include "mapgrid.h"
#include "maptool.h"

#include <optional>

namespace mobrex {

// The flags as a route, with the current flag as its cursor. A left click
// on a cell without flags inserts one in front of the current flag; on a
// cell with flags it makes the lowest of them current, then the next ones
// in turn; a left drag from a flag's cell moves the flag that the press
// made current; a right click deletes a flag on the cell (the current one
// if it stands there). Each change is one undo step; a refusal is said,
// not shown in a box. The route is drawn while the tool is active. A drag
// names its flag by number, so a route changed under it (reversed, undone,
// the file opened again) drops the drag as Escape does.
class RouteTool : public MapTool
{
public:
    using MapTool::MapTool;

    void press(const Mouse &mouse) override;
    void move(const Mouse &mouse) override;
    void release(const Mouse &mouse) override;
    bool cancel() override;
    void paintPreview(QPainter &painter) const override;
    bool showsRoute() const override { return true; }

    static void drawIcon(QPainter &painter);

private:
    void say(int result, int16_t nr);
    // Whether the flag table is no longer the one the press saw.
    bool routeChanged() const;
    // Drops the drag when the route changed under it, and says so.
    bool dropIfRouteChanged();

    std::optional<QPoint> m_pressed; // the cell of the left press under way
    int16_t m_flag = -1;             // the flag it picked, -1 when it inserts
    std::optional<QPoint> m_target;  // where a drag would move the flag
    MapGrid::Flags m_pressedFlags;   // the route as the press found it
};

} // namespace mobrex
