#include "distview.h"

#include "colour.h"

#include <QApplication>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace mobrex {
namespace {

QRgb pixelOf(uint32_t colour)
{
    return ColorFromRgb(colour).rgb();
}

// The marker centres as the picture shows them. Column 5 is touched by
// nothing but a marker's rim, three rows of it per marker (centre - 1 to
// centre + 1), so it gives the rows without depending on which marker was
// drawn over which.
std::set<int> rimRowsInColumn5(const DistView &view)
{
    std::set<int> rows;
    for (int y = 0; y < view.picture().height(); ++y)
        if (view.picture().pixel(5, y) == pixelOf(view.DistColor[3]))
            rows.insert(y);
    return rows;
}

std::set<int> rimRowsFor(const std::vector<int> &centres)
{
    std::set<int> rows;
    for (int c : centres)
        rows.insert({c - 1, c, c + 1});
    return rows;
}

void setBoth(DistView &view, double viewDistance, double carDistance)
{
    int16_t which = 0;
    view.setdist(which, viewDistance);
    which = 1;
    view.setdist(which, carDistance);
}

TEST(DistViewTest, StartsAt16x160WithAllMarkersOnTheBaseLine)
{
    DistView view;
    EXPECT_EQ(view.size(), QSize(16, 160));
    EXPECT_EQ(view.picture().size(), QSize(16, 160));
    EXPECT_EQ(view.picture().format(), QImage::Format_RGB32);
    EXPECT_EQ(view.Dist[0], 0.0f);
    EXPECT_EQ(view.Dist[1], 0.0f);
    EXPECT_EQ(view.DistColor[0], RGB(127, 127, 127));
    EXPECT_EQ(view.DistColor[1], RGB(0, 0, 0));
    EXPECT_EQ(view.DistColor[2], RGB(255, 255, 0));
    EXPECT_EQ(view.DistColor[3], RGB(0, 0, 0));

    const QImage &picture = view.picture();
    EXPECT_EQ(picture.pixel(0, 0), pixelOf(view.DistColor[0]));
    EXPECT_EQ(picture.pixel(15, 159), pixelOf(view.DistColor[0]));
    // The centre line runs from row 8 down into the base marker.
    EXPECT_EQ(picture.pixel(8, 7), pixelOf(view.DistColor[0]));
    for (int y = 8; y <= 148; ++y)
        ASSERT_EQ(picture.pixel(8, y), pixelOf(view.DistColor[1])) << "row " << y;
    EXPECT_EQ(picture.pixel(8, 156), pixelOf(view.DistColor[0]));
    EXPECT_EQ(rimRowsInColumn5(view), rimRowsFor({152}));
    EXPECT_EQ(picture.pixel(6, 152), pixelOf(view.DistColor[2]));
}

struct MarkerCase
{
    double viewDistance;
    double carDistance;
    std::vector<int> centres;
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << "view " << c.viewDistance << ", car " << c.carDistance;
}

class DistViewMarkerTest : public ::testing::TestWithParam<MarkerCase>
{
};

TEST_P(DistViewMarkerTest, PutsMarkersAtTheirRows)
{
    const MarkerCase &c = GetParam();
    DistView view;
    setBoth(view, c.viewDistance, c.carDistance);
    EXPECT_EQ(rimRowsInColumn5(view), rimRowsFor(c.centres));
}

INSTANTIATE_TEST_SUITE_P(
    Distances, DistViewMarkerTest,
    ::testing::Values(
        // base 152, car 144, nine tenths of the view 125, view 122
        MarkerCase{30, 8, {152, 144, 125, 122}},
        // the top of the scale; nine tenths lands on 22.4
        MarkerCase{144, 0, {152, 22, 8}},
        // half-pixel rows round to the even row: 150.5 -> 150, 151.5 and
        // 151.55 -> 152
        MarkerCase{0.5, 1.5, {152, 150}},
        // a marker beyond the top is cut off, not moved
        MarkerCase{160, 0, {152, 8}}));

struct WhichCase
{
    int16_t which;
    int16_t reduced;
};

void PrintTo(const WhichCase &c, std::ostream *os)
{
    *os << "which " << c.which;
}

class DistViewWhichTest : public ::testing::TestWithParam<WhichCase>
{
};

TEST_P(DistViewWhichTest, UsesOnlyTheLowestBitAndWritesItBack)
{
    DistView view;
    int16_t which = GetParam().which;
    view.setdist(which, 50);
    EXPECT_EQ(which, GetParam().reduced);
    EXPECT_EQ(view.Dist[GetParam().reduced], 50.0f);
    EXPECT_EQ(view.Dist[1 - GetParam().reduced], 0.0f);
    // The picture follows at once.
    const int row = 152 - 50;
    EXPECT_TRUE(rimRowsInColumn5(view).contains(row));
}

INSTANTIATE_TEST_SUITE_P(Indices, DistViewWhichTest,
                         ::testing::Values(WhichCase{0, 0}, WhichCase{1, 1}, WhichCase{2, 0}, WhichCase{3, 1},
                                           WhichCase{-1, 1}, WhichCase{32767, 1}));

struct FcircleCase
{
    float x;
    float y;
    QPoint centre; // the pixel the marker is centred on
};

void PrintTo(const FcircleCase &c, std::ostream *os)
{
    *os << "Fcircle(" << c.x << ", " << c.y << ")";
}

class DistViewFcircleTest : public ::testing::TestWithParam<FcircleCase>
{
};

TEST_P(DistViewFcircleTest, DrawsASolidDotWithARim)
{
    DistView view;
    // Four different colours, so that every pixel tells who drew it.
    view.DistColor[0] = RGB(10, 20, 30);
    view.DistColor[1] = RGB(40, 50, 60);
    view.DistColor[2] = RGB(70, 80, 90);
    view.DistColor[3] = RGB(100, 110, 120);
    view.Refresh();
    view.Fcircle(GetParam().x, GetParam().y);

    // The 9 x 9 pixels around the centre: background, the centre line, the
    // inside and the rim. No pixel within the rim is left unpainted.
    const char *const expected[9] = {
        "....|....",
        "...###...",
        "..#ooo#..",
        ".#ooooo#.",
        ".#ooooo#.",
        ".#ooooo#.",
        "..#ooo#..",
        "...###...",
        "....|....",
    };
    const std::map<char, QRgb> colours = {{'.', pixelOf(view.DistColor[0])},
                                          {'|', pixelOf(view.DistColor[1])},
                                          {'o', pixelOf(view.DistColor[2])},
                                          {'#', pixelOf(view.DistColor[3])}};
    const QPoint corner = GetParam().centre - QPoint(4, 4);
    for (int dy = 0; dy < 9; ++dy) {
        for (int dx = 0; dx < 9; ++dx)
            EXPECT_EQ(view.picture().pixel(corner + QPoint(dx, dy)), colours.at(expected[dy][dx]))
                << "x " << corner.x() + dx << ", y " << corner.y() + dy;
    }
}

INSTANTIATE_TEST_SUITE_P(Centres, DistViewFcircleTest,
                         ::testing::Values(FcircleCase{8, 80, {8, 80}},
                                           // half pixels round to the even pixel, the
                                           // whole marker with them
                                           FcircleCase{8.5f, 80.5f, {8, 80}}, FcircleCase{7.5f, 79.5f, {8, 80}},
                                           FcircleCase{8.4f, 80.6f, {8, 81}}));

TEST(DistViewTest, RefreshRedrawsEverythingFromTheCurrentData)
{
    DistView fresh;
    DistView view;
    setBoth(view, 100, 60);
    setBoth(view, 0, 0);
    EXPECT_EQ(view.picture(), fresh.picture());

    view.DistColor[0] = RGB(1, 2, 3);
    view.Refresh();
    EXPECT_EQ(view.picture().pixel(0, 0), pixelOf(RGB(1, 2, 3)));
}

TEST(DistViewTest, KeepsItsSizeWhateverItIsGiven)
{
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    auto *view = new DistView;
    layout->addWidget(view);
    container.resize(300, 400);
    container.show();
    EXPECT_EQ(view->size(), QSize(16, 160));

    view->resize(40, 300);
    EXPECT_EQ(view->size(), QSize(16, 160));
    view->setGeometry(0, 0, 5, 5);
    EXPECT_EQ(view->size(), QSize(16, 160));

    // What is shown is the whole picture and nothing but it.
    DistView fresh;
    EXPECT_EQ(view->picture(), fresh.picture());
    EXPECT_EQ(view->grab().toImage().convertToFormat(QImage::Format_RGB32), view->picture());
}

// A distance set without a redraw shows once the gauge gets a resize notice:
// the first comes with the first show, later ones whenever a size is set.
TEST(DistViewTest, AResizeNoticeRedrawsTheGauge)
{
    DistView fresh;
    DistView view;
    view.Dist[1] = 40;
    ASSERT_EQ(view.picture(), fresh.picture());
    DistView drawn;
    int16_t which = 1;
    drawn.setdist(which, 40);
    view.show();
    EXPECT_EQ(view.picture(), drawn.picture());

    view.Dist[0] = 100;
    which = 0;
    drawn.setdist(which, 100);
    QResizeEvent resized(view.size(), view.size());
    QApplication::sendEvent(&view, &resized);
    EXPECT_EQ(view.picture(), drawn.picture());
}

} // namespace
} // namespace mobrex
