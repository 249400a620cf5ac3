#pragma once

#include "mapfile.h"
#include "mapgrid.h"

#include <QImage>

namespace mobrex {

// The picture `render` writes: the grid as the editor shows it once it has
// opened the map, enlarged by whole pixels, with each flag's number if
// asked for. Drawing the numbers needs a QGuiApplication (for the fonts);
// the rest needs none.
namespace MapPicture {

constexpr int MaxScale = 16;

// The grid the editor holds after opening the map read from a file: the
// values it changes changed, the flags on cell (0, 0) dropped, flag 0
// current.
MapGrid editorGrid(const MapFile &read);

// Every pixel of image repeated scale x scale times.
QImage enlarged(const QImage &image, int scale);

// The picture of read at scale, with the flags' numbers when numbers is set.
QImage render(const MapFile &read, int scale, bool numbers);

} // namespace MapPicture

} // namespace mobrex
