/*
 * Produces the picture for `render`. The map first goes through the editor's open-time check, so
 * the grid matches what the editor would hold. The grid's own drawing is then enlarged by
 * repeating pixels. Flag numbers are painted last, onto the enlarged image, so the text is drawn
 * at full size rather than scaled up with the pixels.
 */
#include "mappicture.h"

#include "colour.h"
#include "gridpicture.h"
#include "mapcheck.h"

#include <QFont>
#include <QMap>
#include <QPainter>

namespace mobrex::MapPicture {

MapGrid editorGrid(const MapFile &read)
{
    return MapGrid::fromMap(CheckReadMap(read).held);
}

QImage enlarged(const QImage &image, int scale)
{
    if (scale == 1)
        return image;
    QImage out(image.width() * scale, image.height() * scale, image.format());
    for (int y = 0; y < out.height(); ++y) {
        // Nearest neighbour: output row y copies source row y / scale and column x copies x /
        // scale, so at scale 3 output pixels 0 to 2 all come from pixel 0. Scan lines are read as
        // 32-bit QRgb values.
        const QRgb *from = reinterpret_cast<const QRgb *>(image.constScanLine(y / scale));
        QRgb *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            to[x] = from[x / scale];
    }
    return out;
}

namespace {

// Each flag's number inside its ring, in the ring's colour; flags on one
// cell share the ring, so their numbers are written together ("3,7").
void drawNumbers(QImage &image, const MapGrid &grid, int scale)
{
    // Keyed by cell, so flags sharing a cell gather into one list of numbers, joined later as
    // "3,7".
    QMap<std::pair<int, int>, QStringList> numbers;
    QMap<std::pair<int, int>, uint32_t> colours;
    const MapGrid::Flags &flags = grid.flags();
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = flags[j];
        if (!f.showsRing())
            continue;
        const std::pair<int, int> cell{int(f.x), int(f.y)};
        numbers[cell] << QString::number(j);
        // A cell takes the colour of its first flag, unless the current flag is on it, which then
        // overrides. Palette entry 4 marks the current flag, 3 the others.
        const uint32_t ring = GridPicture::paletteColour(j == grid.GetFlagNr() ? 4 : 3);
        if (!colours.contains(cell) || j == grid.GetFlagNr())
            colours[cell] = ring;
    }

    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(9 * scale);
    font.setBold(true);
    painter.setFont(font);
    // The font size and the cell boxes both grow with scale, so the numbers keep their size
    // relative to the enlarged cells.
    const int cell = GridPicture::CellSize * scale;
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        const QRect box(it.key().first * cell, it.key().second * cell, cell, cell);
        painter.setPen(ColorFromRgb(colours.value(it.key())));
        painter.drawText(box, Qt::AlignCenter, it.value().join(QLatin1Char(',')));
    }
}

} // namespace

QImage render(const MapFile &read, int scale, bool numbers)
{
    const MapGrid grid = editorGrid(read);
    QImage image = enlarged(GridPicture::render(grid), scale);
    if (numbers)
        drawNumbers(image, grid, scale);
    return image;
}

} // namespace mobrex::MapPicture
