#pragma once

#include "mapgrid.h"
#include "maptool.h"
#include "routepicture.h"

#include <optional>

namespace mobrex {

// The flags as a route, with the current flag as its cursor. A left click
// on a cell without flags inserts one in front of the current flag; on a
// cell with flags it makes the lowest of them current, then the next ones
// in turn; a left drag from a flag's cell moves the flag that the press
// made current; a left drag from the arrowhead in the middle of a line
// (off a flag's cell) inserts a new flag between the line's two flags on
// the cell of the release; a right click deletes a flag on the cell (the
// current one if it stands there). Each change is one undo step; a refusal
// is said, not shown in a box. Over a cell without flags the hint says
// what a click would insert, and where. The route is drawn while the tool
// is active. A drag names its flag by number, so a route changed under it
// (reversed, undone, the file opened again) drops the drag as Escape does.
class RouteTool : public MapTool
{
public:
    using MapTool::MapTool;

    void press(const Mouse &mouse) override;
    void move(const Mouse &mouse) override;
    void release(const Mouse &mouse) override;
    bool cancel() override;
    QString hint(std::optional<QPointF> pos) const override;
    void paintPreview(QPainter &painter) const override;
    bool showsRoute() const override { return true; }
    // A flag picked up; a press elsewhere is a click.
    bool carries() const override { return m_pressed && m_flag >= 0; }

    static void drawIcon(QPainter &painter);

private:
    void say(int result, int16_t nr);
    // Whether the flag table is no longer the one the press saw.
    bool routeChanged() const;
    // Drops the drag when the route changed under it, and says so.
    bool dropIfRouteChanged();
    // The line whose middle mark lies under pos, the nearest of them.
    static std::optional<RoutePicture::Leg> legAt(const MapGrid &grid, QPointF pos);
    // What a click on cell, which holds no flag, would do.
    static QString clickText(const MapGrid &grid, QPoint cell);

    bool m_pressed = false;              // a left press under way
    std::optional<QPoint> m_pressedCell; // its cell, if it was on one
    int16_t m_flag = -1;                 // the flag it picked, -1 for none
    int16_t m_between = -1;              // the number a flag inserted from a line's middle takes, -1 for none
    std::optional<QPoint> m_target;      // where a drag would move or insert the flag
    MapGrid::Flags m_pressedFlags;       // the route as the press found it
};

} // namespace mobrex
