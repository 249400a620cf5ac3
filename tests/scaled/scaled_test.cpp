#include "clicklabel.h"
#include "colorselect.h"
#include "distview.h"
#include "fakeservices.h"
#include "gridpicture.h"
#include "mapedit.h"

#include <QApplication>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace mobrex {
namespace {

// The scale this run was started with (QT_SCALE_FACTOR; 1 without it).
qreal screenScale()
{
    return qApp->devicePixelRatio();
}

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Scaled, RunsAtTheScaleItWasStartedWith)
{
    bool ok = false;
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    EXPECT_DOUBLE_EQ(screenScale(), ok ? asked : 1.0);
}

// The grid widget keeps its logical size and shows the picture drawn at the
// screen's resolution, device pixel for device pixel, not one stretched.
TEST(Scaled, GridShowsItsPictureDrawnAtTheScreensResolution)
{
    MapDocument document;
    MapEdit edit(document);
    edit.SetTile(3, 4, 1);
    edit.setflagnr(0);
    edit.MouseAction(1, 2, 130, 150); // a flag on (6, 7)
    edit.Refresh();
    EXPECT_EQ(edit.size(), QSize(320, 320));
    EXPECT_EQ(edit.picture().devicePixelRatio(), screenScale());
    EXPECT_EQ(edit.picture(), GridPicture::render(edit.grid(), screenScale()));
    const QImage screen = grabbed(edit);
    EXPECT_EQ(screen.size(), edit.picture().size());
    EXPECT_EQ(screen, edit.picture().convertToFormat(QImage::Format_RGB32));
}

// The gauge's markers as round dots at the scaled radius: yellow at the
// centre, the black rim ending 3.5 logical pixels out, grey beyond.
TEST(Scaled, GaugeDrawsItsMarkersAtTheScreensResolution)
{
    const qreal s = screenScale();
    DistView gauge;
    int16_t which = 0;
    gauge.setdist(which, 100);
    which = 1;
    gauge.setdist(which, 40);
    const QImage screen = grabbed(gauge);
    ASSERT_EQ(screen.size(), QSize(int(std::ceil(16 * s)), int(std::ceil(160 * s))));
    EXPECT_EQ(gauge.size(), QSize(16, 160));
    for (const int y : {152, 112, 52}) {
        SCOPED_TRACE(y);
        const double cx = 8.5 * s, cy = (y + 0.5) * s;
        EXPECT_EQ(screen.pixel(int(cx), int(cy)), qRgb(255, 255, 0));
        // Along the marker's row: the rim's outer edge at 3.5 scaled.
        int right = int(cx);
        while (screen.pixel(right + 1, int(cy)) != qRgb(127, 127, 127))
            ++right;
        EXPECT_NEAR(right + 0.5 - cx, 3.5 * s, 1.0);
        EXPECT_EQ(screen.pixel(right, int(cy)), qRgb(0, 0, 0));
    }
    // The centre line, at least a device pixel wide, between the markers.
    const int lineRow = int(80.5 * s);
    int lineWidth = 0;
    for (int x = 0; x < screen.width(); ++x)
        lineWidth += screen.pixel(x, lineRow) == qRgb(0, 0, 0);
    EXPECT_GE(lineWidth, std::max(1, int(s)));
}

// The swatch is one colour to its every device pixel.
TEST(Scaled, SwatchFillsItsWholeArea)
{
    FakeServices services;
    ColorSelect select(services);
    select.resize(select.sizeHint());
    for (int16_t c = 0; c < 3; ++c)
        select.setcolor(c, int16_t(40 * (c + 1)));
    const QImage screen = grabbed(*select.ColorPct);
    ASSERT_EQ(screen.size(), (QSizeF(select.ColorPct->size()) * screenScale()).toSize());
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            ASSERT_EQ(screen.pixel(x, y), qRgb(40, 80, 120)) << x << ", " << y;
}

} // namespace
} // namespace mobrex
