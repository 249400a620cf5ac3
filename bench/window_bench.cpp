// The main window end to end: mouse events as Qt delivers them to the grid,
// with the grid's handling, the Edited handler, the window's labels and the
// repaint they ask for; the open command; and start-up to the first paint.
// bench/run.sh runs the mouse and open benchmarks offscreen and again on an
// X server (Xvfb), where each figure ends with the new picture flushed to the
// server (ServerSync).

#include "fakeservices.h"
#include "instructioncounter.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapedit.h"
#include "recoverysession.h"
#include "serversync.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <span>

namespace mobrex {
namespace {

// Counts the paint events one widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until done() holds; false when it does not within
// limitMs.
bool processUntil(const std::function<bool()> &done, int limitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// A game folder with a tileset list of four entries.
class GameFolder
{
public:
    GameFolder()
    {
        QFile file(tilelist());
        ok = dir.isValid() && file.open(QIODevice::WriteOnly) &&
             file.write("\"Grass, Stone\",1,2,10,11\nDesert,3,4,12,13\nSnow,5,6,14,15\n"
                        "\"Custom (type the numbers)\",0,0,0,0\n") > 0;
    }
    QString tilelist() const { return dir.filePath(QStringLiteral("tilelist.txt")); }

    QTemporaryDir dir;
    bool ok = false;
};

// The window on the (offscreen) screen, painted once, with the redraw that
// start-up arms already done, so that nothing but the benchmark's own
// events is left to run. As main builds it: with the recovery session,
// which follows every change of the document.
struct ShownForm
{
    GameFolder folder;
    FakeServices services;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<RecoverySession> recovery;
    std::unique_ptr<PaintCounter> gridPaints;

    // False, with the benchmark marked failed, when the window does not
    // come up.
    bool open(benchmark::State &state)
    {
        if (!folder.ok) {
            state.SkipWithError("cannot write the tileset list");
            return false;
        }
        form = std::make_unique<MainForm>(services, folder.tilelist());
        recovery = std::make_unique<RecoverySession>(*form, folder.dir.filePath(QStringLiteral("recovery")));
        recovery->start(QString());
        gridPaints = std::make_unique<PaintCounter>(ui(*form).MapEdit1);
        form->show();
        if (!processUntil([&] { return gridPaints->paints > 0 && !timer(*form).isArmed(); })) {
            state.SkipWithError("the window did not show");
            return false;
        }
        QCoreApplication::processEvents(); // the repaint the timer's redraw asked for
        return true;
    }
};

QPointF cellCentre(int x, int y)
{
    return QPointF(MapEdit::CellSize * x + 10, MapEdit::CellSize * y + 10);
}

QMouseEvent press(QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QMouseEvent(QEvent::MouseButtonPress, at, at, button, button, modifiers);
}

// The timed rounds of the window's benchmarks: each runs one step (an
// event sent, a command run), then one run of the event loop, so that the
// repaint the step asks for (if any) is part of the figure, as the user sees
// it, to its flush to the X server on X. Kept out of line under its own
// name: bench/run.sh --instructions counts what runs inside it.
[[gnu::noinline]] void timedRounds(benchmark::State &state, InstructionCounter &instructions,
                                   const std::function<void()> &step)
{
    instructions.start();
    for (auto _ : state) {
        step();
        QCoreApplication::processEvents();
    }
    instructions.stop();
}

// Runs step in timed rounds on window, and reports the instructions, the
// window's repaints per round and on X the server's backlog after them.
void timedSteps(benchmark::State &state, QWidget *window, const std::function<void()> &step)
{
    QCoreApplication::processEvents(); // what was left before the first round
    ServerSync sync(window);
    sync.roundTrip();
    InstructionCounter instructions;
    timedRounds(state, instructions, step);
    sync.afterRounds();
    instructions.report(state);
    sync.report(state);
}

// Under callgrind (bench/run.sh --instructions) a benchmark runs a fixed
// number of rounds, MOBREX_BENCH_ROUNDS, once, so that the instructions
// counted in timedRounds divide by a known number.
void roundsFromEnvironment(benchmark::internal::Benchmark *benchmark)
{
    if (const int rounds = qEnvironmentVariableIntValue("MOBREX_BENCH_ROUNDS"); rounds > 0)
        benchmark->Iterations(rounds);
}

// Sends the events in turn, one per round. Reports the grid's paints per
// event and returns how many events went out.
int64_t sendInTurn(benchmark::State &state, ShownForm &shown, std::span<QMouseEvent> events)
{
    const int before = shown.gridPaints->paints;
    size_t k = 0;
    timedSteps(state, shown.form.get(), [&] {
        QApplication::sendEvent(ui(*shown.form).MapEdit1, &events[k]);
        k = k + 1 == events.size() ? 0 : k + 1;
    });
    state.counters["grid_paints_per_event"] =
        benchmark::Counter(double(shown.gridPaints->paints - before), benchmark::Counter::kAvgIterations);
    return int64_t(state.iterations());
}

// Budget: a mouse event that changes nothing <= 20 us (median) offscreen,
// <= 10 us through X. A move with no button held over a white cell still
// raises Edited, whose handler recounts the flags and rewrites the labels
// with what they already show.
void BM_MainForm_MoveChangingNothing(benchmark::State &state)
{
    ShownForm shown;
    if (!shown.open(state))
        return;
    QMouseEvent paint = press(cellCentre(5, 7), Qt::LeftButton);
    QApplication::sendEvent(ui(*shown.form).MapEdit1, &paint);
    QCoreApplication::processEvents();
    const QPointF at = cellCentre(5, 7);
    QMouseEvent move[1] = {QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier)};
    sendInTurn(state, shown, move);
}
BENCHMARK(BM_MainForm_MoveChangingNothing)->Apply(roundsFromEnvironment);

// Budget: a mouse event that repaints the grid <= 200 us (median)
// offscreen; a press that paints a cell <= 30 us and 40,000 instructions
// through X (bench/run.sh --instructions counts them). Left and right
// presses take turns on one cell, so that every event paints or clears it
// and the picture is redrawn and put on screen.
void BM_MainForm_PressPaintingACell(benchmark::State &state)
{
    ShownForm shown;
    if (!shown.open(state))
        return;
    QMouseEvent events[2] = {press(cellCentre(5, 7), Qt::LeftButton), press(cellCentre(5, 7), Qt::RightButton)};
    const bool lastWasLeft = sendInTurn(state, shown, events) % 2 == 1;
    if (ui(*shown.form).MapEdit1->GetTile(5, 7) != (lastWasLeft ? 1 : 0))
        state.SkipWithError("the cell was not painted");
}
BENCHMARK(BM_MainForm_PressPaintingACell)->Apply(roundsFromEnvironment);

// Budget: a mouse event that repaints the grid <= 200 us (median)
// offscreen; a Ctrl-press that places a flag <= 60 us and 208,000
// instructions through X. The table
// is filled with 64 flags first, entry 62 on (3, 4); from then on every
// Ctrl-press places the current flag 63 anew, taking turns between two other
// cells, and redraws the grid with all its rings.
void BM_MainForm_CtrlPressPlacingAFlag(benchmark::State &state)
{
    ShownForm shown;
    if (!shown.open(state))
        return;
    MapEdit &grid = *ui(*shown.form).MapEdit1;
    for (int j = 0; j < 64; ++j) {
        QMouseEvent place = press(cellCentre(1 + j % 15, j / 15), Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &place);
        QCoreApplication::processEvents();
    }
    int16_t entry = 62;
    if (grid.GetNoFlags() != 64 || grid.GetFlagX(entry) != 3.0f || grid.GetFlagY(entry) != 4.0f) {
        state.SkipWithError("the flag table did not fill");
        return;
    }
    QMouseEvent events[2] = {press(cellCentre(7, 9), Qt::LeftButton, Qt::ControlModifier),
                             press(cellCentre(8, 9), Qt::LeftButton, Qt::ControlModifier)};
    const bool lastWasFirst = sendInTurn(state, shown, events) % 2 == 1;
    entry = 63;
    if (grid.GetFlagNr() != 63 || grid.GetFlagX(entry) != (lastWasFirst ? 7.0f : 8.0f))
        state.SkipWithError("the flag was not placed");
}
BENCHMARK(BM_MainForm_CtrlPressPlacingAFlag)->Apply(roundsFromEnvironment);

// On X only: one round trip to the server with nothing before it, what
// waiting for the server would add to a figure. bench/run.sh sets the platform
// before the program starts, so the choice is made at registration.
void BM_XServer_RoundTrip(benchmark::State &state)
{
    ShownForm shown;
    if (!shown.open(state))
        return;
    ServerSync sync(shown.form.get());
    if (!sync.onX()) {
        state.SkipWithError("not on X");
        return;
    }
    for (auto _ : state)
        sync.roundTrip();
}
[[maybe_unused]] const bool xServerBenchmarks = [] {
    if (qgetenv("QT_QPA_PLATFORM").startsWith("xcb"))
        benchmark::RegisterBenchmark("BM_XServer_RoundTrip", BM_XServer_RoundTrip);
    return true;
}();

// Undo and redo of one stroke that laid 64 flags, through the toolbar's
// handler as the keys run them: the document puts the whole map back, the
// controls and labels follow, and the grid and the gauge are redrawn at once.
void BM_MainForm_UndoRedo64FlagStroke(benchmark::State &state)
{
    ShownForm shown;
    if (!shown.open(state))
        return;
    MapEdit &grid = *ui(*shown.form).MapEdit1;
    QMouseEvent first = press(cellCentre(1, 0), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &first);
    for (int j = 1; j < 64; ++j) {
        // Rows to and fro: each move to a neighbouring cell.
        const QPointF at = cellCentre(j / 15 % 2 == 0 ? 1 + j % 15 : 15 - j % 15, j / 15);
        QMouseEvent move(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &move);
    }
    const QPointF end = cellCentre(4, 4);
    QMouseEvent release(QEvent::MouseButtonRelease, end, grid.mapToGlobal(end), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &release);
    if (grid.GetNoFlags() != 64 || document(*shown.form).stepCount() != 1) {
        state.SkipWithError("the stroke did not lay 64 flags in one step");
        return;
    }
    bool undone = false;
    for (auto _ : state) {
        click(*shown.form, undone ? QStringLiteral("redo") : QStringLiteral("undo"));
        undone = !undone;
        QCoreApplication::processEvents();
    }
    if (grid.GetNoFlags() != (undone ? 0 : 64))
        state.SkipWithError("undo and redo did not take turns");
}
BENCHMARK(BM_MainForm_UndoRedo64FlagStroke);

// Budget: the open command <= 1 ms (median), through X, and no disk sync
// (bench/run.sh counts them under strace). The toolbar's
// handler, as the button runs it, with the file dialog answered at once by
// the fake services: the map is read and checked, the document takes it as
// one undo step, every control is set to it, the grid and the gauge are
// redrawn, and the window is repainted. Two sample maps that differ in every
// value shown take turns, so that each open changes what the window shows.
// The command also arms the window's deferred redraw (100 ms later, as after
// every command); it is disarmed in each round, as it belongs to no one
// command and would land in a random round.
void BM_MainForm_Open(benchmark::State &state)
{
    ShownForm shown;
    if (!shown.open(state))
        return;
    const QString maps[2] = {QStringLiteral(MOBREX_SAMPLE_DIR "/Race1.Map"), QStringLiteral(MOBREX_SAMPLE_DIR "/Race2.Map")};
    size_t k = 0;
    timedSteps(state, shown.form.get(), [&] {
        shown.services.fileReplies.push_back(maps[k]);
        click(*shown.form, QStringLiteral("open"));
        timer(*shown.form).Disarm();
        k = 1 - k;
    });
    if (!shown.services.messages.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("the open had something to say: ") + shown.services.messages.first().text));
    else if (document(*shown.form).fileName() != maps[1 - k])
        state.SkipWithError("the map was not opened");
}
BENCHMARK(BM_MainForm_Open)->Apply(roundsFromEnvironment);

// Budget: constructing and showing MainForm <= 20 ms (median). From the
// constructor (which reads the tileset list) to the end of the first paint
// of the window. Fonts and styles are loaded by the first round only; the
// median is the start-up of a warm process.
void BM_MainForm_StartUpToFirstPaint(benchmark::State &state)
{
    GameFolder folder;
    FakeServices services;
    if (!folder.ok) {
        state.SkipWithError("cannot write the tileset list");
        return;
    }
    for (auto _ : state) {
        auto form = std::make_unique<MainForm>(services, folder.tilelist());
        PaintCounter paints(ui(*form).MapEdit1);
        form->show();
        if (!processUntil([&] { return paints.paints > 0; })) {
            state.SkipWithError("the window was never painted");
            break;
        }
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!services.messages.isEmpty())
        state.SkipWithError("start-up had something to say");
}
BENCHMARK(BM_MainForm_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mobrex
