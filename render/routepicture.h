#pragma once

#include "mapgrid.h"

#include <QPointF>

#include <vector>

class QPainter;

namespace mobrex {

// The flags drawn as a route, over the grid's picture: a line from each
// flag's centre to the next one's with an arrowhead at its middle, the
// first flag ringed apart, and each flag's number as the current flag's
// label counts it (from 0). Black under yellow and white, so that it reads
// on every colour of the palette. In the grid's pixels; needs Qt Gui only.
class RoutePicture
{
public:
    static void draw(QPainter &painter, const MapGrid &grid);

    // One line of the route, from flag `from` to the next flag drawn, `to`,
    // between the centres of their cells; its arrowhead marks its middle.
    struct Leg
    {
        int from;
        int to;
        QPointF a;
        QPointF b;
        QPointF middle() const { return (a + b) / 2; }
    };
    // The lines as drawn: entries that draw no ring are left out, and so are
    // two flags in a row on one cell.
    static std::vector<Leg> legs(const MapGrid &grid);

private:
    // The flags in their order, as the table holds them, less the entries
    // that draw no ring (empty, or off the grid's positive side).
    static std::vector<int> shownFlags(const MapGrid &grid);
};

} // namespace mobrex
