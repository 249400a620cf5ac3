#include "gridpicture.h"

#include "colour.h"
#include "drawsurface.h"

namespace mobrex {

namespace {

// The six colours of the grid, for cell values -1 to 4.
constexpr std::array<uint32_t, 6> Palette = {
    RGB(127, 127, 127), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255),
};

} // namespace

uint32_t GridPicture::paletteColour(int index)
{
    return Palette[index + 1];
}

uint32_t GridPicture::cellColour(int32_t value)
{
    return value >= -1 && value <= 4 ? paletteColour(value) : FallbackColour;
}

QImage GridPicture::makeImage()
{
    return QImage(Side, Side, QImage::Format_RGB32);
}

void GridPicture::drawAll(QImage &image, const MapGrid &grid)
{
    DrawSurface surface(image);
    surface.FillBox(0, 0, Side, Side, paletteColour(2));
    const MapGrid::Cells &cells = grid.cells();
    for (int y = 0; y < MapGrid::Size; ++y) {
        for (int x = 0; x < MapGrid::Size; ++x) {
            surface.FillBox(float(CellSize * x + BoxInset), float(CellSize * y + BoxInset), float(CellSize * x + BoxEnd),
                            float(CellSize * y + BoxEnd), cellColour(cells[x][y]));
        }
    }
    drawFlags(image, grid);
    surface.Line(13, 7, 6, 14, paletteColour(4));
    surface.Line(7, 7, 14, 14, paletteColour(4));
}

void GridPicture::drawCell(QImage &image, const MapGrid &grid, int x, int y)
{
    DrawSurface surface(image);
    surface.FillBox(float(CellSize * x + BoxInset), float(CellSize * y + BoxInset), float(CellSize * x + BoxEnd),
                    float(CellSize * y + BoxEnd), cellColour(grid.cells()[x][y]));
    const MapGrid::Flags &flags = grid.flags();
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = flags[j];
        if (!(f.x > 0 || f.y > 0) || f.x != float(x) || f.y != float(y))
            continue;
        const uint32_t colour = j == grid.GetFlagNr() ? paletteColour(4) : paletteColour(3);
        surface.Circle(10 + CellSize * f.x, 10 + CellSize * f.y, 7, colour);
        surface.Circle(10 + CellSize * f.x, 10 + CellSize * f.y, 6, colour);
    }
    if (x == 0 && y == 0) {
        surface.Line(13, 7, 6, 14, paletteColour(4));
        surface.Line(7, 7, 14, 14, paletteColour(4));
    }
}

void GridPicture::drawFlags(QImage &image, const MapGrid &grid)
{
    DrawSurface surface(image);
    const MapGrid::Flags &flags = grid.flags();
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = flags[j];
        // Greater than 0, not different from 0: a flag at negative
        // coordinates is not drawn either.
        if (!(f.x > 0 || f.y > 0))
            continue;
        const uint32_t colour = j == grid.GetFlagNr() ? paletteColour(4) : paletteColour(3);
        const float cx = 10 + CellSize * f.x;
        const float cy = 10 + CellSize * f.y;
        surface.Circle(cx, cy, 7, colour);
        surface.Circle(cx, cy, 6, colour);
    }
}

QImage GridPicture::render(const MapGrid &grid)
{
    QImage image = makeImage();
    drawAll(image, grid);
    return image;
}

} // namespace mobrex
