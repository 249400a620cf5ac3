/*
 * Draws the grid picture through DrawSurfaces made with CellSize, so every cell takes the same
 * device width at any ratio. drawAll paints the background (palette 2), every cell's box, the
 * rings of the flags that show one, and last the cross. drawCell paints one cell again in that
 * same order, within its square. Palette indices are shifted by CellValue.minimum, so index -1 is
 * the first colour.
 */
#include "gridpicture.h"

#include "cellflags.h"
#include "colour.h"
#include "drawsurface.h"

#include <cmath>

namespace mobrex {

namespace {

// The six colours of the grid, for cell values -1 to 4.
constexpr std::array<uint32_t, MapLimits::CellValue.maximum - MapLimits::CellValue.minimum + 1> Palette = {
    RGB(127, 127, 127), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255),
};

// The two rings of flag j, centred on its cell: the current flag's in
// palette colour 4, the others' in 3.
void drawRings(DrawSurface &surface, const MapGrid &grid, int j)
{
    const Flag &f = grid.flags()[j];
    // The current flag's rings are magenta (palette 4), the others' green (palette 3).
    const uint32_t colour = j == grid.GetFlagNr() ? GridPicture::paletteColour(4) : GridPicture::paletteColour(3);
    // 10 is half a cell, the centre of the square: flag (3, 5) is at (70, 110).
    const float cx = 10 + GridPicture::CellSize * f.x;
    const float cy = 10 + GridPicture::CellSize * f.y;
    // Radii 7 and 6 give a ring two pixels thick, within 3..17 of its square, so it never crosses
    // into the next cell.
    surface.Circle(cx, cy, 7, colour);
    surface.Circle(cx, cy, 6, colour);
}

// The cross over cell (0, 0), where a flag is deleted.
void drawCross(DrawSurface &surface)
{
    // Two diagonals from 6 or 7 to 13 or 14, inside cell (0, 0)'s box.
    surface.Line(13, 7, 6, 14, GridPicture::paletteColour(4));
    surface.Line(7, 7, 14, 14, GridPicture::paletteColour(4));
}

void drawCellBox(DrawSurface &surface, const MapGrid &grid, int x, int y)
{
    using P = GridPicture;
    // Cell (1, 0)'s box spans x 22..38 and y 2..18, leaving a two-pixel background line on each
    // side of it.
    surface.FillBox(float(P::CellSize * x + P::BoxInset), float(P::CellSize * y + P::BoxInset), float(P::CellSize * x + P::BoxEnd),
                    float(P::CellSize * y + P::BoxEnd), P::cellColour(grid.cells()[x][y]));
}

} // namespace

uint32_t GridPicture::paletteColour(int index)
{
    // Index -1 maps to Palette[0], index 4 to Palette[5].
    return Palette[index - MapLimits::CellValue.minimum];
}

uint32_t GridPicture::cellColour(int32_t value)
{
    // Values outside CellValue's range are drawn in FallbackColour instead of indexing out of the
    // palette.
    return MapLimits::CellValue.contains(value) ? paletteColour(value) : FallbackColour;
}

QImage GridPicture::makeImage(qreal ratio)
{
    // Whole cells: at the common ratios (125 %, 150 %, 175 %, 200 % ...)
    // as wide as Side * ratio.
    const int side = ratio == 1 ? Side : MapGrid::Size * DrawSurface::cellPitch(CellSize, ratio);
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

void GridPicture::drawAll(QImage &image, const MapGrid &grid)
{
    DrawSurface surface(image, CellSize);
    // Side is one past the last logical pixel; clipping drops the extra row and column.
    surface.FillBox(0, 0, Side, Side, paletteColour(2));
    for (int y = 0; y < MapGrid::Size; ++y) {
        for (int x = 0; x < MapGrid::Size; ++x)
            drawCellBox(surface, grid, x, y);
    }
    // Rings go over the boxes, and the cross goes last, over everything.
    drawFlags(image, grid);
    drawCross(surface);
}

void GridPicture::drawCell(QImage &image, const MapGrid &grid, int x, int y)
{
    DrawSurface surface(image, CellSize);
    drawCellBox(surface, grid, x, y);
    const uint64_t on = flagsOnCell(grid, x, y);
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        // Bit j of the mask stands for flag j.
        if ((on >> j) & 1)
            drawRings(surface, grid, j);
    }
    if (MapLimits::isCrossCell(x, y))
        drawCross(surface);
}

void GridPicture::drawFlags(QImage &image, const MapGrid &grid)
{
    DrawSurface surface(image, CellSize);
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        if (grid.flags()[j].showsRing())
            drawRings(surface, grid, j);
    }
}

QImage GridPicture::render(const MapGrid &grid, qreal ratio)
{
    QImage image = makeImage(ratio);
    drawAll(image, grid);
    return image;
}

} // namespace mobrex
