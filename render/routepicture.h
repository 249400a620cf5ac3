#pragma once

#include "mapgrid.h"

#include <QImage>
#include <QPointF>
#include <QString>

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
    // Drawn at the device pixel ratio of the painter's device.
    static void draw(QPainter &painter, const MapGrid &grid);

    // The widest a flag's label may be, in logical pixels: its cell less a
    // pixel either side.
    static constexpr qreal MaxLabelWidth = 18;
    // The picture of a flag's label as draw() puts it on a device of ratio.
    static QImage label(const QString &text, qreal ratio);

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
    static qreal labelRatio(const QPainter &painter);
    // The flags in their order, as the table holds them, less the entries
    // that draw no ring (empty, or off the grid's positive side).
    static std::vector<int> shownFlags(const MapGrid &grid);
};

} // namespace mobrex
