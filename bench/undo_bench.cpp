// The undo history's memory and speed: what one step holds, through the
// window as the user makes it, and undoing and redoing many steps.

#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapedit.h"
#include "mapfile.h"
#include "samplemap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mobrex {
namespace {

// Heap bytes in use as the allocator counts them, its own overhead per
// block included; nothing where the allocator does not say.
std::optional<double> heapInUse()
{
#if defined(__GLIBC__)
    return double(mallinfo2().uordblks);
#else
    return std::nullopt;
#endif
}

// A window over a temporary game folder, never shown: steps are made as the
// user makes them, through the grid's mouse handling and the controls.
struct Editor
{
    Editor()
    {
        QFile list(dir.filePath(QStringLiteral("tilelist.txt")));
        ok = dir.isValid() && list.open(QIODevice::WriteOnly) && list.write("A,1,2,10,11\nB,3,4,12,13\n") > 0;
        list.close();
        // Two maps that differ in every cell, number and flag: an open
        // between them is the largest step there is.
        MapFile other;
        other.flagCount = 64;
        for (int j = 0; j < 64; ++j)
            other.flags[j] = {int16_t(15 - j % 15), int16_t(15 - j / 15)};
        other.raceHeight = 3;
        other.backgroundColor = {7, 8, 9};
        ok = ok && SaveMapFile(maps[0], SampleMap(64)).isEmpty() && SaveMapFile(maps[1], other).isEmpty();
        form = std::make_unique<MainForm>(services, dir.filePath(QStringLiteral("tilelist.txt")));
    }

    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(MapEdit::CellSize * x + 10, MapEdit::CellSize * y + 10);
        QMouseEvent event(type, at, at, button, buttons, modifiers);
        QApplication::sendEvent(ui(*form).MapEdit1, &event);
    }

    // A click that paints cell i (left) or clears it (right), in turns, so
    // that every click changes the map.
    void paintCell(int i)
    {
        const int cell = i / 2 % 256;
        const Qt::MouseButton button = i % 2 == 0 ? Qt::LeftButton : Qt::RightButton;
        mouse(QEvent::MouseButtonPress, cell % 16, cell / 16, button, button, Qt::NoModifier);
        mouse(QEvent::MouseButtonRelease, cell % 16, cell / 16, button, Qt::NoButton, Qt::NoModifier);
    }

    // A Ctrl-drag that lays 64 flags from flag 0, on two paths in turns,
    // each from cell to neighbouring cell (rows to and fro), so that no move
    // jumps over cells that the stroke would fill.
    void flagTrail(int i)
    {
        ui(*form).CurFlagSB->setValue(0);
        const int shift = i % 2;
        auto at = [&](int j) {
            const int k = j + shift, row = k / 15, step = k % 15;
            return QPoint(row % 2 == 0 ? 1 + step : 15 - step, row);
        };
        mouse(QEvent::MouseButtonPress, at(0).x(), at(0).y(), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        for (int j = 1; j < 64; ++j)
            mouse(QEvent::MouseMove, at(j).x(), at(j).y(), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        mouse(QEvent::MouseButtonRelease, at(63).x(), at(63).y(), Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    }

    void changeAngle(int i) { ui(*form).AngleSB->setValue(i % 2 == 0 ? 90 : 180); }

    void open(int i)
    {
        services.fileReplies.push_back(maps[i % 2]);
        click(*form, QStringLiteral("open"));
    }

    QTemporaryDir dir;
    const QString maps[2] = {dir.filePath(QStringLiteral("Race1.Map")), dir.filePath(QStringLiteral("Race2.Map"))};
    FakeServices services;
    std::unique_ptr<MainForm> form;
    bool ok = false;
};

using Step = void (Editor::*)(int);

// The smoke run (bench/run.sh --smoke) only checks that the benchmarks run:
// a twentieth of the steps.
int steps(int full)
{
    return qEnvironmentVariableIsSet("MOBREX_BENCH_SMOKE") ? full / 20 : full;
}

// Goal: a one-cell stroke and a control change well under 256 bytes a step;
// no step above the 2.5 KB the history's bound assumes (document/mapdocument.cpp).
// The figure is the growth of the heap over many steps, after a few to warm
// up, divided by their number: the command, its delta and its place in the
// stack's list.
void BM_UndoStepBytes(benchmark::State &state, Step step, int fullSteps)
{
    const int count = steps(fullSteps);
    if (!heapInUse()) {
        state.SkipWithError("the allocator does not say what it holds");
        return;
    }
    for (auto _ : state) {
        Editor editor;
        if (!editor.ok) {
            state.SkipWithError("cannot write the game folder");
            return;
        }
        const MapDocument &stack = editor.form->document();
        for (int i = 0; i < 4; ++i)
            (editor.*step)(i);
        const int before = stack.stepCount();
        const double heap = *heapInUse();
        for (int i = 4; i < count + 4; ++i)
            (editor.*step)(i);
        const double grown = *heapInUse() - heap;
        if (stack.stepCount() - before != count) {
            state.SkipWithError("not every round made one step");
            return;
        }
        state.counters["bytes_per_step"] = grown / count;
    }
}
BENCHMARK_CAPTURE(BM_UndoStepBytes, OneCellStroke, &Editor::paintCell, 10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoStepBytes, ControlChange, &Editor::changeAngle, 10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoStepBytes, FlagTrail64, &Editor::flagTrail, 2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoStepBytes, Open, &Editor::open, 2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Undoing 10,000 one-cell strokes and redoing them, through the toolbar's
// handler as the keys run them (each puts the map back and redraws the grid
// and the labels): the time of all 10,000, undo and redo apart.
void BM_UndoRedo10000Steps(benchmark::State &state)
{
    const int count = steps(10000);
    for (auto _ : state) {
        Editor editor;
        for (int i = 0; i < count; ++i)
            editor.paintCell(i);
        const MapDocument &stack = editor.form->document();
        if (!editor.ok || stack.stepCount() != count) {
            state.SkipWithError("the strokes did not make 10,000 steps");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i)
            click(*editor.form, QStringLiteral("undo"));
        const double undo = double(timer.nsecsElapsed());
        timer.restart();
        for (int i = 0; i < count; ++i)
            click(*editor.form, QStringLiteral("redo"));
        const double redo = double(timer.nsecsElapsed());
        if (stack.stepIndex() != count || ui(*editor.form).MapEdit1->GetTile(0, 0) != 0) {
            state.SkipWithError("undo and redo did not go all the way");
            return;
        }
        state.SetIterationTime((undo + redo) / 1e9);
        state.counters["undo_all_ms"] = undo / 1e6;
        state.counters["redo_all_ms"] = redo / 1e6;
    }
}
BENCHMARK(BM_UndoRedo10000Steps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mobrex
