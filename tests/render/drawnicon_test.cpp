#include "drawnicon.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

int drawings = 0;

// The left half of the canvas black.
void drawLeftHalf(QPainter &p)
{
    ++drawings;
    p.fillRect(QRectF(0, 0, 12, 24), Qt::black);
}

// Each scale gets a picture drawn for it, not a stretched copy, and each
// picture is drawn once however often it is shown.
TEST(DrawnIcon, DrawsEachScaleOnceAtItsOwnPixels)
{
    drawings = 0;
    const QIcon icon = DrawnIcon(24, drawLeftHalf, IconEdges::Aliased);
    for (const qreal scale : {1.0, 1.25, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const QPixmap pixmap = icon.pixmap(QSize(24, 24), scale);
        const int side = qRound(24 * scale);
        ASSERT_EQ(pixmap.size(), QSize(side, side));
        EXPECT_EQ(pixmap.devicePixelRatio(), scale);
        const QImage image = pixmap.toImage();
        EXPECT_EQ(image.pixelColor(side / 2 - 1, side / 2), QColor(Qt::black)) << "the last column of the half";
        EXPECT_EQ(image.pixelColor(side / 2, side / 2).alpha(), 0) << "the first column past it";
    }
    EXPECT_EQ(drawings, 4);
    icon.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(drawings, 4) << "shown again, drawn again";
}

TEST(DrawnIcon, ADisabledButtonLooksDisabled)
{
    const QIcon icon = DrawnIcon(24, drawLeftHalf, IconEdges::Aliased);
    const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    ASSERT_EQ(disabled.size(), normal.size());
    EXPECT_NE(disabled, normal);
    EXPECT_EQ(disabled.pixelColor(18, 12).alpha(), 0) << "what was clear stays clear";
}

} // namespace
} // namespace mobrex
