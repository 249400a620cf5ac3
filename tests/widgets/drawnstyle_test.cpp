/*
 * Checks that DrawnStyle, over a Fusion base, paints exactly as Fusion does: each kind of group
 * box in the table at two font sizes and four box sizes, and the toolbar extension icon at nine
 * sizes in three modes.
 */
#include "drawnstyle.h"

#include <QGroupBox>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace mobrex {
namespace {

// The pictures made from pixels held in code are the style's own files',
// pixel for pixel: the frame of every kind of group box at several sizes
// and fonts, and the toolbar's extension arrow at every size asked.
TEST(DrawnStyleTest, DrawsWhatTheStyleReadsFromItsFiles)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(fusion);
    DrawnStyle drawn;
    drawn.setBaseStyle(QStyleFactory::create(QStringLiteral("fusion")));

    const struct
    {
        const char *title;
        bool checkable;
        bool flat;
    } boxes[] = {{"View Distance", false, false}, {"", false, false}, {"", true, false}, {"Flags", true, false}, {"Level:", false, true}};
    for (const auto &b : boxes) {
        for (int pixelSize : {10, 15}) {
            for (const QSize size : {QSize(137, 137), QSize(49, 41), QSize(321, 73), QSize(12, 8)}) {
                SCOPED_TRACE(testing::Message() << "'" << b.title << "' " << pixelSize << " px, " << size.width() << " x " << size.height());
                QImage pictures[2];
                for (int k = 0; k < 2; ++k) {
                    QGroupBox box(QLatin1String(b.title));
                    box.setStyle(k == 0 ? fusion.get() : &drawn);
                    box.setCheckable(b.checkable);
                    box.setFlat(b.flat);
                    // Both boxes get the same named font at a fixed pixel size, so the only
                    // difference between the two pictures is the style.
                    QFont font(QStringLiteral("Liberation Sans"));
                    font.setPixelSize(pixelSize);
                    box.setFont(font);
                    box.resize(size);
                    // Each box is grabbed without being shown and is destroyed at the end of the
                    // loop body, before the next one is made.
                    pictures[k] = box.grab().toImage();
                }
                EXPECT_TRUE(pictures[0] == pictures[1]);
            }
        }
    }

    const QIcon files = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon held = drawn.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (int side : {5, 8, 10, 12, 16, 20, 24, 32, 48}) {
        SCOPED_TRACE(side);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            // Each side is asked at device pixel ratio 1.0, so the two icons are compared at the
            // same pixel size in each mode.
            EXPECT_TRUE(files.pixmap(QSize(side, side), 1.0, mode).toImage() == held.pixmap(QSize(side, side), 1.0, mode).toImage());
        }
    }
}

} // namespace
} // namespace mobrex
