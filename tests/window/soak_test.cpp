// A long seeded run of random input against the main window: real mouse
// events over, on the lines of and around the grid with every button and
// modifier combination, random values on the scroll bars and the other
// controls, and new / save / open / Test through a temporary game folder.
// After every step the window's invariants must hold, and a saved map must
// open to the same values.
//
//   MOBREX_SOAK_STEPS=N   steps to run (default 6000, a few seconds)
//   MOBREX_SOAK_SEED=N    the seed (default 1); a failure prints the seed,
//                         the step and the inputs before it
#include "fakeservices.h"

#include "colorselect.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapedit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <random>
#include <sstream>

using namespace mobrex;

namespace {

quint64 fromEnvironment(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? v : fallback;
}

// Everything of the window that a saved map holds, as text, so that a
// mismatch prints readably. The tile boxes count by their numbers: after an
// opening, the list may select another entry with the same ones.
std::string snapshot(MainForm &form)
{
    std::ostringstream out;
    out << "heights " << ui(form).MatrixHeightSB[0]->value() << ' ' << ui(form).MatrixHeightSB[1]->value() << ", distances "
        << ui(form).DistViewSB[0]->value() << ' ' << ui(form).DistViewSB[1]->value() << ", screen " << ui(form).ScreensizeSB->value()
        << ", angle " << ui(form).AngleSB->value() << ", ground " << ui(form).GroundType->currentIndex() << ", colour";
    for (int16_t c = 0; c < 3; ++c)
        out << ' ' << ui(form).ColorSelect1->getcolor(c).value_or(-1);
    out << ", tiles";
    for (QLineEdit *box : tileBoxes(form))
        out << ' ' << TileNumberFromText(box->text()).value_or(-99999);
    out << "\ncells";
    for (int y = 0; y < 16; ++y) {
        out << "\n ";
        for (int x = 0; x < 16; ++x)
            out << ' ' << ui(form).MapEdit1->GetTile(x, y);
    }
    const int n = ui(form).MapEdit1->GetNoFlags();
    out << "\nflags";
    for (int j = 0; j < n; ++j)
        out << " (" << ui(form).MapEdit1->grid().flags()[j].x << ',' << ui(form).MapEdit1->grid().flags()[j].y << ')';
    return out.str();
}

// The first invariant that does not hold, or nothing.
std::string brokenInvariant(MainForm &form)
{
    MapEdit &grid = *ui(form).MapEdit1;
    const int16_t current = grid.GetFlagNr();
    if (current < 0 || current > 63)
        return "the current flag number is " + std::to_string(current);

    // Every handler that can empty an entry compacts the table afterwards,
    // so it is compact before GetNoFlags compacts it once more.
    const MapGrid::Flags before = grid.grid().flags();
    int full = 0;
    while (full < 64 && !before[full].isEmpty())
        ++full;
    for (int j = full; j < 64; ++j) {
        if (!before[j].isEmpty())
            return "flag " + std::to_string(j) + " stands after the empty entry " + std::to_string(full);
    }
    const int16_t n = grid.GetNoFlags();
    if (n != full)
        return "GetNoFlags gives " + std::to_string(n) + " for " + std::to_string(full) + " flags";
    for (int j = 0; j < 64; ++j) {
        const Flag &f = grid.grid().flags()[j];
        if (f.isEmpty() != (j >= n))
            return "after GetNoFlags, entry " + std::to_string(j) + " is out of place";
        // Flags come from clicks on the grid and from maps saved here.
        if (!f.isEmpty() && (f.x < 0 || f.x > 15 || f.y < 0 || f.y > 15 || f.x != int(f.x) || f.y != int(f.y)))
            return "flag " + std::to_string(j) + " is off the grid";
    }
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            if (grid.GetTile(x, y) < -1 || grid.GetTile(x, y) > 1)
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " + std::to_string(grid.GetTile(x, y));
        }
    }

    auto label = [](QLabel *l) { return l->text().toStdString(); };
    if (label(ui(form).NoFlags) != "Total Flags: " + std::to_string(n))
        return "the label says \"" + label(ui(form).NoFlags) + "\" for " + std::to_string(n) + " flags";
    if (ui(form).CurFlagSB->value() != grid.GetFlagNr())
        return "the flag bar stands at " + std::to_string(ui(form).CurFlagSB->value()) + ", the current flag is " +
               std::to_string(grid.GetFlagNr());
    if (label(ui(form).CurFlagNr) != "Current Flag Nr.: " + std::to_string(grid.GetFlagNr()))
        return "the label says \"" + label(ui(form).CurFlagNr) + "\", the current flag is " + std::to_string(grid.GetFlagNr());
    const Flag &f = grid.grid().flags()[grid.GetFlagNr()];
    const std::string xy = "X: " + std::to_string(int(f.x)) + " - Y: " + std::to_string(int(f.y));
    if (label(ui(form).FlagXY) != xy)
        return "the label says \"" + label(ui(form).FlagXY) + "\" for the current flag at " + xy;
    return {};
}

class Soak
{
public:
    Soak(quint64 seed, QString folder) : m_rng(seed), m_folder(std::move(folder))
    {
        QFile list(m_folder + QStringLiteral("/tilelist.txt"));
        if (list.open(QIODevice::WriteOnly))
            list.write("Grass,1,2,10,11\r\nDesert,3,4,12,13\r\n\"Snow, deep\",5,6,14,15\r\nCustom (type the numbers),0,0,0,0\r\n");
        list.close();
        m_form = std::make_unique<MainForm>(m_fakes, list.fileName());
        m_form->show();
        m_fresh = snapshot(*m_form);
    }

    MainForm &form() { return *m_form; }

    // One random input or command; its description goes to the log. An
    // empty return means it went as it should.
    std::string step()
    {
        const int kind = pick(100);
        std::string broken;
        if (kind < 60)
            broken = gesture();
        else if (kind < 70)
            broken = track();
        else if (kind < 90)
            broken = control();
        else
            broken = command();
        mostFlags = std::max<quint64>(mostFlags, quint64(ui(*m_form).MapEdit1->GetNoFlags()));
        return broken;
    }

    std::string log() const
    {
        std::string text;
        for (const std::string &line : m_log)
            text += "  " + line + '\n';
        return text;
    }

    quint64 mouseEvents = 0, controlChanges = 0, commands = 0, roundTrips = 0, mostFlags = 0;

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }

    void note(std::string line)
    {
        m_log.push_back(std::move(line));
        if (m_log.size() > 24)
            m_log.pop_front();
    }

    // Inside a cell, on the lines between cells, or off the widget on any
    // side, near or far; a quarter of them on a half pixel, where rounding
    // decides.
    double coordinate()
    {
        const int where = pick(10);
        double v;
        if (where < 6)
            v = 20 * pick(16) + real(2, 18.999);
        else if (where < 8)
            v = 20 * pick(17) + real(-2.5, 2.5);
        else if (where == 8)
            v = pick(2) == 0 ? real(-60, 0) : real(320, 380);
        else
            v = (pick(2) == 0 ? -1 : 1) * std::pow(10.0, real(2.6, 12));
        if (pick(4) == 0)
            v = std::floor(v) + 0.5;
        return v;
    }

    Qt::KeyboardModifiers modifiers()
    {
        Qt::KeyboardModifiers m;
        if (pick(2) == 0) {
            // The combinations that edit: none, Shift, Ctrl.
            const Qt::KeyboardModifier editing[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
            return editing[pick(3)];
        }
        const int bits = pick(8);
        if (bits & 1)
            m |= Qt::ShiftModifier;
        if (bits & 2)
            m |= Qt::ControlModifier;
        if (bits & 4)
            m |= Qt::AltModifier;
        if (pick(16) == 0)
            m |= Qt::MetaModifier;
        return m;
    }

    Qt::MouseButtons heldButtons()
    {
        const Qt::MouseButton all[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton};
        if (pick(2) == 0) {
            const Qt::MouseButtons single[] = {Qt::NoButton, Qt::LeftButton, Qt::RightButton, Qt::LeftButton | Qt::RightButton};
            return single[pick(4)];
        }
        Qt::MouseButtons held;
        const int bits = pick(16);
        for (int b = 0; b < 4; ++b) {
            if (bits & (1 << b))
                held |= all[b];
        }
        return held;
    }

    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
    {
        std::ostringstream line;
        line.precision(17);
        line << (type == QEvent::MouseButtonPress ? "press" : "move") << " at (" << at.x() << ", " << at.y() << ") button "
             << int(button) << " buttons " << int(buttons) << " modifiers " << std::hex << int(mods);
        note(line.str());
        MapEdit *grid = ui(*m_form).MapEdit1;
        QMouseEvent event(type, at, grid->mapToGlobal(at), button, buttons, mods);
        QCoreApplication::sendEvent(grid, &event);
        ++mouseEvents;
    }

    // A press and the moves of a drag with the buttons it holds, or moves
    // alone.
    std::string gesture()
    {
        Qt::MouseButtons held = heldButtons();
        const Qt::KeyboardModifiers mods = modifiers();
        QPointF at(coordinate(), coordinate());
        if (pick(3) != 0) {
            Qt::MouseButton pressed = Qt::NoButton;
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
                if (held & b) {
                    pressed = b;
                    if (pick(2) == 0)
                        break;
                }
            }
            send(QEvent::MouseButtonPress, at, pressed, held, mods);
        }
        const int moves = pick(8);
        for (int i = 0; i < moves; ++i) {
            // Mostly to a neighbouring place, sometimes anywhere.
            at = pick(4) == 0 ? QPointF(coordinate(), coordinate()) : at + QPointF(real(-25, 25), real(-25, 25));
            send(QEvent::MouseMove, at, Qt::NoButton, held, mods);
        }
        return {};
    }

    // Ctrl + left dragged from cell to cell, as a user lays the track: this
    // fills the flag table, which random input alone seldom does.
    std::string track()
    {
        int x = pick(16), y = pick(16);
        auto centre = [&] { return QPointF(20 * x + real(2, 18.999), 20 * y + real(2, 18.999)); };
        send(QEvent::MouseButtonPress, centre(), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        const int moves = between(4, 40);
        for (int i = 0; i < moves; ++i) {
            x = std::clamp(x + between(-1, 1), 0, 15);
            y = std::clamp(y + between(-1, 1), 0, 15);
            send(QEvent::MouseMove, centre(), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        }
        return {};
    }

    std::string control()
    {
        MainForm &f = *m_form;
        QScrollBar *bars[] = {ui(f).CurFlagSB, ui(f).AngleSB, ui(f).MatrixHeightSB[0], ui(f).MatrixHeightSB[1], ui(f).DistViewSB[0], ui(f).DistViewSB[1],
                              ui(f).ScreensizeSB};
        const char *names[] = {"CurFlagSB", "AngleSB", "MatrixHeightSB(0)", "MatrixHeightSB(1)", "DistViewSB(0)", "DistViewSB(1)",
                               "ScreensizeSB"};
        ++controlChanges;
        const int which = pick(12);
        if (which < 7) {
            QScrollBar *bar = bars[which];
            // The flag bar mostly near the flags there are, where it matters.
            const int value = which == 0 && pick(2) == 0 ? between(0, ui(f).MapEdit1->GetNoFlags())
                                                         : between(bar->minimum(), bar->maximum());
            note(std::string(names[which]) + " to " + std::to_string(value));
            bar->setValue(value);
        } else if (which < 9) {
            const int16_t c = int16_t(pick(3));
            const int16_t value = int16_t(between(0, 255));
            note("colour " + std::to_string(c) + " to " + std::to_string(value));
            ui(f).ColorSelect1->setcolor(c, value);
        } else if (which == 9) {
            const int e = pick(ui(f).GroundType->count());
            note("ground type " + std::to_string(e));
            ui(f).GroundType->setCurrentIndex(e);
        } else if (which == 10) {
            const int e = pick(ui(f).TilesetList->count());
            note("tileset " + std::to_string(e));
            ui(f).TilesetList->setCurrentIndex(e);
        } else {
            // The boxes take typing only while they show: for the last entry.
            const int k = pick(4);
            if (tileBoxes(f)[k]->isHidden())
                return {};
            const QString text = QString::number(between(-32768, 32767));
            note("tile box " + std::to_string(k) + " to " + text.toStdString());
            tileBoxes(f)[k]->setText(text);
        }
        return {};
    }

    std::string command()
    {
        MainForm &f = *m_form;
        ++commands;
        const QString names[] = {QStringLiteral("Race1.Map"), QStringLiteral("Race2.Map"), QStringLiteral("Race12.Map")};
        const QString path = m_folder + QLatin1Char('/') + names[pick(3)];
        const qsizetype messagesBefore = m_fakes.messages.size();
        // "new" seldom, so that the flag table gets the time to fill up.
        const int which = pick(80);
        if (which < 2) {
            note("new");
            click(f, QStringLiteral("new"));
            if (snapshot(f) != m_fresh)
                return "a new map differs from the one at start-up:\n" + snapshot(f) + "\nat start-up:\n" + m_fresh;
        } else if (which < 40) {
            note("save " + path.toStdString());
            const std::string shown = snapshot(f);
            const int flags = ui(f).MapEdit1->GetNoFlags();
            m_fakes.fileReplies.push_back(path);
            click(f, QStringLiteral("save"));
            const qsizetype messages = m_fakes.messages.size() - messagesBefore;
            if (flags < 2) {
                if (messages != 1)
                    return "saving " + std::to_string(flags) + " flags gave " + std::to_string(messages) + " messages";
            } else if (messages != 0) {
                return "saving failed: " + m_fakes.messages.last().text.toStdString();
            } else {
                m_saved[path] = shown;
            }
            if (snapshot(f) != shown)
                return "saving changed the window";
        } else if (which < 72) {
            const bool known = m_saved.count(path) != 0;
            note("open " + path.toStdString() + (known ? "" : " (not saved)"));
            const std::string shown = snapshot(f);
            m_fakes.fileReplies.push_back(path);
            click(f, QStringLiteral("open"));
            const qsizetype messages = m_fakes.messages.size() - messagesBefore;
            if (!known) {
                if (messages != 1 || snapshot(f) != shown)
                    return "opening a missing file did not leave the window as it was with one message";
            } else {
                ++roundTrips;
                if (messages != 0)
                    return "opening a saved map gave a message: " + m_fakes.messages.last().text.toStdString();
                if (snapshot(f) != m_saved[path])
                    return "the map opened as\n" + snapshot(f) + "\nbut was saved as\n" + m_saved[path];
            }
        } else if (which < 76) {
            note("Test");
            click(f, QStringLiteral("Test"));
        } else {
            // A cancelled dialog changes nothing.
            const QString key = pick(2) == 0 ? QStringLiteral("open") : QStringLiteral("save");
            note("cancelled " + key.toStdString());
            const std::string shown = snapshot(f);
            click(f, key);
            if (snapshot(f) != shown)
                return "a cancelled " + key.toStdString() + " changed the window";
        }
        return {};
    }

    std::mt19937_64 m_rng;
    QString m_folder;
    FakeServices m_fakes;
    std::unique_ptr<MainForm> m_form;
    std::map<QString, std::string> m_saved;
    std::deque<std::string> m_log;
    std::string m_fresh; // the window as start-up leaves it
};

} // namespace

TEST(MainFormSoak, RandomInputKeepsTheWindowConsistent)
{
    const quint64 seed = fromEnvironment("MOBREX_SOAK_SEED", 1);
    const quint64 steps = fromEnvironment("MOBREX_SOAK_STEPS", 6000);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (repeat with MOBREX_SOAK_SEED=" << seed << ")");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Soak soak(seed, folder.path());
    ASSERT_EQ(brokenInvariant(soak.form()), "");

    for (quint64 i = 1; i <= steps; ++i) {
        std::string broken = soak.step();
        if (broken.empty())
            broken = brokenInvariant(soak.form());
        if (!broken.empty())
            FAIL() << "step " << i << ": " << broken << "\nthe inputs up to it:\n" << soak.log();
        // Now and then let the window's timer and painting run.
        if (i % 64 == 0)
            QCoreApplication::processEvents();
    }

    std::cout << "soak: seed " << seed << ", " << steps << " steps: " << soak.mouseEvents << " mouse events, "
              << soak.controlChanges << " control changes, " << soak.commands << " commands (" << soak.roundTrips
              << " save/open round trips), at most " << soak.mostFlags << " flags" << std::endl;
    RecordProperty("mouse_events", int(soak.mouseEvents));
    RecordProperty("round_trips", int(soak.roundTrips));
}
