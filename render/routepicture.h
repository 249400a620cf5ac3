#pragma once

#include "mapgrid.h"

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
};

} // namespace mobrex
