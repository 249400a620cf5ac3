// The grid redraws only the cells that changed under the mouse. Its picture
// must stay exactly what the whole redraw gives: two windows take the same
// random inputs, one redrawing whole, and their pictures are compared after
// every step. The inputs include opens, "new", undo and redo just before
// mouse edits, and picking another current flag.

#include "mainformtest.h"

#include <QApplication>
#include <QMouseEvent>

#include <random>

namespace mobrex::test {
namespace {

// Each window has its own FakeServices, so dialog replies and messages never cross between them.
class PartialRedraw : public MainFormTest
{
protected:
    struct Window
    {
        FakeServices services;
        std::unique_ptr<MainForm> form;
    };

    void SetUp() override
    {
        MainFormTest::SetUp();
        writeFile(QStringLiteral("tilelist.txt"), ThreeTilesets);
        // Race1 has twelve flags and four painted cells. Race2 has three flags, one moved to (0,
        // 5), and a -1 in the corner cell.
        RaceMap many(12);
        many.cell(3, 3, 1).cell(4, 3, -1).cell(0, 0, 1).cell(7, 9, 4);
        writeFile(QStringLiteral("Race1.Map"), many.bytes);
        RaceMap few(3);
        few.flag(2, 0, 5).cell(15, 15, -1);
        writeFile(QStringLiteral("Race2.Map"), few.bytes);
        for (Window *w : {&partial, &whole})
            w->form = std::make_unique<MainForm>(w->services, path(QStringLiteral("tilelist.txt")));
        // Only this window is switched to whole redraws. The other keeps the grid's own setting.
        ui(*whole.form).MapEdit1->setPartialRedraw(false);
    }

    // Sends one event to both windows' grids.
    void mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        for (Window *w : {&partial, &whole}) {
            MapEdit *grid = ui(*w->form).MapEdit1;
            // Both grids get the same local position. The global one is mapped from each grid.
            QMouseEvent event(type, pos, grid->mapToGlobal(pos), button, buttons, modifiers);
            QApplication::sendEvent(grid, &event);
        }
    }
    void command(const QString &key, const QString &file = QString())
    {
        for (Window *w : {&partial, &whole}) {
            // A reply is queued for each window, because each open consumes one from its own
            // services.
            if (!file.isEmpty())
                w->services.fileReplies.push_back(path(file));
            click(*w->form, key);
        }
    }

    Window partial;
    Window whole;
};

TEST_F(PartialRedraw, GivesThePictureOfTheWholeRedrawAfterEveryStep)
{
    // The fixed seed makes a failing run repeat with the same steps.
    std::mt19937 random(20261213);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Duplicated entries weight the draw: Control appears in half of the picks.
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ControlModifier, Qt::ShiftModifier,
                                               Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    Qt::MouseButtons held;
    Qt::KeyboardModifiers mods;
    QStringList steps;
    for (int step = 0; step < 4000; ++step) {
        // Out of 100: 0 to 4 is open, 5 to 7 is new, 8 to 13 is undo, 14 to 16 is redo, 17 to 21
        // picks a flag, and the remaining 78 are mouse events.
        const int what = pick(100);
        QString done;
        if (what < 5) {
            const QString file = pick(2) ? QStringLiteral("Race1.Map") : QStringLiteral("Race2.Map");
            command(QStringLiteral("open"), file);
            done = QStringLiteral("open ") + file;
        } else if (what < 8) {
            command(QStringLiteral("new"));
            done = QStringLiteral("new");
        } else if (what < 14) {
            command(QStringLiteral("undo"));
            done = QStringLiteral("undo");
        } else if (what < 17) {
            command(QStringLiteral("redo"));
            done = QStringLiteral("redo");
        } else if (what < 22) {
            const int nr = pick(64);
            ui(*partial.form).CurFlagSB->setValue(nr);
            ui(*whole.form).CurFlagSB->setValue(nr);
            done = QStringLiteral("current flag %1").arg(nr);
        } else {
            // Mostly cell centres, sometimes anywhere (lines, outside).
            const QPointF pos = pick(4) ? QPointF(20 * pick(16) + 10, 20 * pick(16) + 10) : QPointF(pick(340) - 10, pick(340) - 10);
            // A new press comes when nothing is held, or one time in five while a button is held,
            // and in that case a release is sent first.
            if (held == Qt::NoButton || pick(5) == 0) {
                if (held != Qt::NoButton) {
                    mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, mods);
                    done = QStringLiteral("release, ");
                }
                const Qt::MouseButton b = buttons[pick(4)];
                mods = modifiers[pick(6)];
                held = b;
                mouse(QEvent::MouseButtonPress, pos, b, held, mods);
                done += QStringLiteral("press %1 %2 at %3, %4").arg(int(b)).arg(int(mods)).arg(pos.x()).arg(pos.y());
            } else {
                mouse(QEvent::MouseMove, pos, Qt::NoButton, held, mods);
                done = QStringLiteral("move at %1, %2").arg(pos.x()).arg(pos.y());
            }
        }
        steps << done;
        // The pictures are compared after every step, and the failure lists at most the last 12
        // steps.
        if (ui(*partial.form).MapEdit1->picture() != ui(*whole.form).MapEdit1->picture()) {
            FAIL() << "the pictures differ after step " << step << "; the last steps:\n"
                   << steps.mid(std::max<qsizetype>(0, steps.size() - 12)).join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace
} // namespace mobrex::test
