/*
 * Checks that no caption in the main window is cut off by measuring every label's text against its
 * box twice: right after start-up, and again after the bars, flag count, file name and tile list
 * are pushed to long values. expectCaptionsFit does the measuring, and the test only builds the
 * window over a temporary tile list and drives it.
 */
#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapedit.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mobrex;

namespace {

// Every label's text, at the widest values the window can show, fits the
// label's box: nothing is cut off.
void expectCaptionsFit(const MainForm &form)
{
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        // Labels with no text or with a buddy are left out of the check.
        if (label->text().isEmpty() || label->buddy() != nullptr)
            continue;
        const QFontMetrics metrics(label->font());
        const QString text = QString(label->text()).remove(QLatin1Char('&'));
        if (label->wordWrap()) {
            // Wrapped text is laid out in the label's width inside a box 1000 pixels tall, so only
            // the height it needs is compared with the label's height.
            const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap, text);
            EXPECT_LE(needed.height(), label->height()) << text.toStdString();
        } else {
            EXPECT_LE(metrics.horizontalAdvance(text), label->width()) << text.toStdString();
        }
    }
}

} // namespace

TEST(MainFormLayout, EveryCaptionFitsItsLabel)
{
    if (QFontDatabase::families().isEmpty())
        GTEST_SKIP() << "no fonts to measure captions with: Qt's offscreen platform finds none on Windows";
    QTemporaryDir dir;
    QFile list(QDir(dir.path()).filePath(QStringLiteral("tilelist.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Entry B holds -32768, the 16-bit minimum and the longest number such a field can print, in
    // all four places.
    list.write("A,1,2,3,4\r\nB,-32768,-32768,-32768,-32768\r\n");
    list.close();

    FakeServices services;
    MainForm form(services, list.fileName());
    expectCaptionsFit(form); // the captions of the layout, the tile boxes' label included

    ui(form).MatrixHeightSB[0]->setValue(999);
    ui(form).MatrixHeightSB[1]->setValue(1000);
    ui(form).ScreensizeSB->setValue(100);
    ui(form).ScreensizeSB->setValue(199);
    ui(form).AngleSB->setValue(359);
    ui(form).DistViewSB[1]->setValue(50);
    // 15 columns by 5 rows make 75 Ctrl-clicks at cell centres, for example cell (1, 10) at pixel
    // (30, 210). The count label then reads 64.
    for (int x = 1; x < 16; ++x) {
        for (int y = 10; y < 15; ++y)
            ui(form).MapEdit1->MouseAction(1, 2, float(20 * x + 10), float(20 * y + 10));
    }
    ui(form).CurFlagSB->setValue(63);
    document(form).setFileName(QStringLiteral("Race99.Map")); // the level label is made for two digits
    timer(form).Disarm();
    // Firing the signal directly runs Timer1's handler at once, so the level caption is written
    // before it is measured.
    emit timer(form).timeout();
    EXPECT_EQ(ui(form).NoFlags->text(), QStringLiteral("Total Flags: 64"));
    expectCaptionsFit(form);
}
