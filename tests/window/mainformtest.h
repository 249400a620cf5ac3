#pragma once

// What the main window's tests share: a window built on the fake services
// over a tileset list in a temporary folder, map files assembled byte by
// byte, and a text picture of everything the window shows, so that "nothing
// changed" can be checked in one comparison.

#include "colorselect.h"
#include "diskwatcher.h"
#include "distview.h"
#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapedit.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace mobrex::test {

// Three entries; the last one is C, the one whose numbers are typed by hand.
inline const QByteArray ThreeTilesets = "A,1,2,3,4\r\nB,5,6,7,8\r\nC,5,9,9,9\r\n";

// A race map file put together at the literal offsets of the layout,
// independently of the program's writer. Starts as a map of default values
// with tiles 1,2,3,4 and its flags on cells (1,1), (2,2), ...
class RaceMap
{
public:
    explicit RaceMap(int flags = 2) : bytes(548 + 8 * flags, '\0')
    {
        f32(0, 1).i16(4, 0).i16(6, 0).i16(14, 30).f32(16, 8);
        tiles(1, 2, 3, 4);
        i16(548, 200).f32(550, 0).i16(554, int16_t(flags - 1));
        for (int j = 0; j < flags; ++j)
            flag(j, j + 1, j + 1);
    }

    RaceMap &i16(int offset, int16_t v)
    {
        qToLittleEndian<qint16>(v, reinterpret_cast<uchar *>(bytes.data()) + offset);
        return *this;
    }
    RaceMap &f32(int offset, float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint32>(bits, reinterpret_cast<uchar *>(bytes.data()) + offset);
        return *this;
    }
    RaceMap &tiles(int16_t a, int16_t b, int16_t c, int16_t d) { return i16(20, a).i16(22, b).i16(24, c).i16(26, d); }
    RaceMap &cell(int x, int y, int16_t v) { return i16(28 + 2 * ((15 - x) * 16 + y), v); }
    RaceMap &flag(int j, int x, int y)
    {
        const int at = j == 0 ? 540 : 556 + 8 * (j - 1);
        return f32(at, float(x * 12.5 + 6.25)).f32(at + 4, float(y * 12.5 + 6.25));
    }

    QByteArray bytes;
};

// Runs the event loop until done() holds or three seconds have passed.
template <class Done>
bool waitFor(Done done)
{
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

// Long enough for a notification of the file system to have come and been
// looked at, when none should change anything.
inline void settle()
{
    QTest::qWait(DiskWatcher::SettleMs * 3);
}

class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray readFile(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MainForm &makeForm(const QByteArray &tilelist = ThreeTilesets)
    {
        writeFile(QStringLiteral("tilelist.txt"), tilelist);
        form = std::make_unique<MainForm>(services, path(QStringLiteral("tilelist.txt")), nullptr, path(QStringLiteral("settings.ini")));
        return *form;
    }

    // The window made, shown and active, as a user meets it: keys go to it.
    // False when the window never became active.
    bool makeActiveForm()
    {
        makeForm();
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    // Ctrl + left button on cell (x, y): places the current flag there.
    void placeFlag(int x, int y) { ui(*form).MapEdit1->MouseAction(1, 2, float(20 * x + 10), float(20 * y + 10)); }
    void paint(int button, int shift, int x, int y)
    {
        ui(*form).MapEdit1->MouseAction(button, shift, float(20 * x + 10), float(20 * y + 10));
    }

    // Lets an armed Timer1 run out.
    void runTimer()
    {
        if (!timer(*form).isArmed())
            return;
        QSignalSpy spy(&timer(*form), &OneShotTimer::timeout);
        ASSERT_TRUE(spy.wait(2000));
    }

    void openMap(const QString &name)
    {
        services.fileReplies.push_back(path(name));
        click(*form, QStringLiteral("open"));
    }
    void saveMap(const QString &name)
    {
        services.fileReplies.push_back(path(name));
        click(*form, QStringLiteral("save"));
    }
    // A window with the map name opened through the dialog, as the user
    // would, from a file holding bytes.
    MainForm &formWith(const QString &name, const QByteArray &bytes)
    {
        MainForm &f = makeForm();
        writeFile(name, bytes);
        openMap(name);
        EXPECT_EQ(document(f).fileName(), path(name));
        return f;
    }
    StatusLine &line() { return form->statusLine(); }

    // Every value the window holds, one per line.
    std::string values() const
    {
        MainForm &f = *form;
        QStringList out;
        auto bar = [&](const char *name, const QScrollBar *b) {
            out << QStringLiteral("%1 %2 (%3..%4)").arg(QLatin1String(name)).arg(b->value()).arg(b->minimum()).arg(b->maximum());
        };
        bar("race height", ui(f).MatrixHeightSB[0]);
        bar("matrix height", ui(f).MatrixHeightSB[1]);
        bar("view distance", ui(f).DistViewSB[0]);
        bar("car distance", ui(f).DistViewSB[1]);
        bar("screen size", ui(f).ScreensizeSB);
        bar("angle", ui(f).AngleSB);
        bar("current flag", ui(f).CurFlagSB);
        out << QStringLiteral("ground type %1").arg(ui(f).GroundType->currentIndex());
        out << QStringLiteral("tileset %1").arg(ui(f).TilesetList->currentIndex());
        for (const QLineEdit *box : tileBoxes(f))
            out << QStringLiteral("tile box %1%2").arg(box->text(), box->isHidden() ? QStringLiteral(" hidden") : QString());
        out << QStringLiteral("tile label %1").arg(ui(f).TSlbl->isHidden() ? "hidden" : "shown");
        for (int16_t c = 0; c < 3; ++c)
            out << QStringLiteral("colour %1").arg(ui(f).ColorSelect1->getcolor(c).value_or(-1));
        out << QStringLiteral("gauge %1 %2").arg(ui(f).DistView1->Dist[0]).arg(ui(f).DistView1->Dist[1]);
        for (int y = 0; y < 16; ++y) {
            QStringList row;
            for (int x = 0; x < 16; ++x)
                row << QString::number(ui(f).MapEdit1->GetTile(x, y));
            out << QStringLiteral("row %1: %2").arg(y).arg(row.join(QLatin1Char(' ')));
        }
        for (int16_t j = 0; j < 64; ++j) {
            int16_t nx = j, ny = j;
            out << QStringLiteral("flag %1: %2, %3").arg(j).arg(ui(f).MapEdit1->GetFlagX(nx)).arg(ui(f).MapEdit1->GetFlagY(ny));
        }
        out << QStringLiteral("flag nr %1").arg(ui(f).MapEdit1->GetFlagNr());
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // Texts as labels() lists them.
    static std::string lines(const QStringList &texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

    // Every caption that a handler writes, in this order: screen size, race
    // height, max matrix height, current flag, its cell, flag count, car
    // distance, angle, level.
    std::string labels() const
    {
        const MainForm &f = *form;
        const QLabel *all[] = {ui(f).Screensize, ui(f).MatrixHeighttestlbl[0], ui(f).MatrixHeighttestlbl[1], ui(f).CurFlagNr, ui(f).FlagXY,
                               ui(f).NoFlags,    ui(f).CarDistLbl,             ui(f).Angle,                  ui(f).LevelNr};
        QStringList out;
        for (const QLabel *label : all)
            out << label->text();
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // Places and values a test can tell from the defaults.
    void changeEverything()
    {
        MainForm &f = *form;
        ui(f).MatrixHeightSB[0]->setValue(7);
        ui(f).MatrixHeightSB[1]->setValue(-5);
        ui(f).DistViewSB[0]->setValue(100);
        ui(f).DistViewSB[1]->setValue(20);
        ui(f).ScreensizeSB->setValue(150);
        ui(f).AngleSB->setValue(90);
        ui(f).GroundType->setCurrentIndex(3);
        ui(f).TilesetList->setCurrentIndex(2);
        tileBoxes(f)[1]->setText(QStringLiteral("11"));
        for (int16_t c = 0; c < 3; ++c)
            ui(f).ColorSelect1->setcolor(c, int16_t(10 * (c + 1)));
        paint(1, 0, 4, 4);
        paint(1, 1, 5, 6);
        placeFlag(1, 1);
        placeFlag(2, 3);
        placeFlag(4, 5);
        ui(f).CurFlagSB->setValue(1);
    }

    QTemporaryDir dir;
    FakeServices services; // outlives the window, which keeps a reference
    std::unique_ptr<MainForm> form;
};

} // namespace mobrex::test
