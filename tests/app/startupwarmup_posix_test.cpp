// The warm-up over fontconfig (on Windows it only lists fonts, and the
// offscreen platform has none there to find).
#include "startupwarmup.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

// The warm-up runs beside a live application here (the test program's), as
// in the editor between the application's start and the window's. It must
// leave the font database whole and end without hanging, whether or not the
// application got as far as saying it is ready.
TEST(StartUpWarmUpTest, FillsTheFontDatabaseAndEnds)
{
    {
        StartUpWarmUp warmUp;
        warmUp.applicationReady();
        // The main thread asks at once, as the window's first caption does,
        // while the thread may still be filling the database.
        QFont small(QStringLiteral("Liberation Sans"));
        small.setPixelSize(10);
        EXPECT_EQ(QFontInfo(small).family(), QStringLiteral("Liberation Sans"));
    }
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
}

} // namespace
} // namespace mobrex
