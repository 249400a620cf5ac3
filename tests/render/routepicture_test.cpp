#include "gridpicture.h"
#include "routepicture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

// Whether the square holds a pixel close to colour.
bool holds(const QImage &image, QRect square, QColor colour)
{
    for (int x = square.left(); x <= square.right(); ++x)
        for (int y = square.top(); y <= square.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

// On a grid of every cell colour in turn, the line between two flags and
// the numbers show a dark and a light tone that differ from the cells.
TEST(RoutePicture, IsLegibleOnEveryCellColour)
{
    for (int value = -1; value <= 4; ++value) {
        SCOPED_TRACE(value);
        MapGrid grid;
        for (int x = 0; x < MapGrid::Size; ++x)
            for (int y = 0; y < MapGrid::Size; ++y)
                grid.PaintCell(x, y, value);
        grid.PlaceFlag(2, 5);
        grid.PlaceFlag(12, 5);
        grid.PlaceFlag(12, 10);
        QImage image = GridPicture::render(grid);
        const QImage plain = image;
        QPainter painter(&image);
        RoutePicture::draw(painter, grid);
        painter.end();
        const QRect lineCell = GridPicture::cellSquare(5, 5); // on the line, away from its arrow
        EXPECT_TRUE(holds(image, lineCell, Qt::yellow));
        EXPECT_TRUE(holds(image, lineCell, Qt::black));
        const QRect label = GridPicture::cellSquare(12, 10);
        EXPECT_TRUE(holds(image, label, Qt::white));
        EXPECT_TRUE(holds(image, label, Qt::black));
        EXPECT_NE(image.copy(GridPicture::cellSquare(7, 5)), plain.copy(GridPicture::cellSquare(7, 5))) << "the arrow";
        EXPECT_EQ(image.copy(GridPicture::cellSquare(7, 12)), plain.copy(GridPicture::cellSquare(7, 12)))
            << "nothing away from the route";
    }
}

// The first flag is framed apart: its square differs from the picture
// where the others' squares show only rings, lines and numbers.
TEST(RoutePicture, FramesTheFirstFlagAndDrawsNothingWithoutFlags)
{
    MapGrid grid;
    QImage image = GridPicture::render(grid);
    const QImage plain = image;
    {
        QPainter painter(&image);
        RoutePicture::draw(painter, grid);
    }
    EXPECT_EQ(image, plain);
    grid.PlaceFlag(4, 4);
    grid.PlaceFlag(8, 4);
    image = GridPicture::render(grid);
    {
        QPainter painter(&image);
        RoutePicture::draw(painter, grid);
    }
    // The frame runs 9 px around the centre: a corner pixel of the first
    // flag's square, beyond its ring, is drawn; the second's is not.
    EXPECT_NE(image.pixelColor(20 * 4 + 1, 20 * 4 + 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20 * 8 + 1, 20 * 4 + 1), QColor(Qt::red));
}

// A flag's number is drawn at the ratio of the picture it goes on, not at
// 1x and enlarged: at 200 % its device pixels do not come in 2 x 2 blocks;
// and every label, two digits or flags sharing a cell, fits between its
// cell's edges.
TEST(RoutePicture, DrawsTheNumbersAtTheRatioAndWithinTheirCells)
{
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        for (const QString &text : {QStringLiteral("7"), QStringLiteral("63"), QStringLiteral("38"), QStringLiteral("3,7,12")}) {
            const QImage label = RoutePicture::label(text, ratio);
            EXPECT_EQ(label.devicePixelRatio(), ratio);
            EXPECT_LE(label.deviceIndependentSize().width(), RoutePicture::MaxLabelWidth) << text.toStdString();
        }
    }

    // One flag (no line, its frame beyond its ring): the label alone in the
    // middle of its cell.
    MapGrid grid;
    grid.PlaceFlag(6, 6);
    grid.setflagnr(62);
    grid.PlaceFlag(9, 9);
    QImage route(QSize(GridPicture::Side, GridPicture::Side) * 2, QImage::Format_ARGB32_Premultiplied);
    route.setDevicePixelRatio(2);
    route.fill(Qt::transparent);
    {
        QPainter painter(&route);
        RoutePicture::draw(painter, grid);
    }
    const QRect cell = GridPicture::cellSquare(9, 9);
    int inked = 0, finerThanBlocks = 0;
    for (int y = 2 * cell.top() + 6; y < 2 * cell.bottom() - 6; y += 2)
        for (int x = 2 * cell.left() + 6; x < 2 * cell.right() - 6; x += 2) {
            const QRgb p = route.pixel(x, y);
            inked += qAlpha(p) > 0;
            finerThanBlocks += p != route.pixel(x + 1, y) || p != route.pixel(x, y + 1) || p != route.pixel(x + 1, y + 1);
        }
    EXPECT_GT(inked, 10);
    EXPECT_GT(finerThanBlocks, inked / 4);
}

} // namespace
} // namespace mobrex
