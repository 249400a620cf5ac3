// The grid model and the race map file, without any window.

#include "mapfile.h"
#include "samplemap.h"
#include "mapgrid.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace mobrex {
namespace {

// A grid with count flags, one in every stride-th entry of the table.
MapGrid gridWithFlags(int count, int stride, int16_t current)
{
    MapGrid grid;
    for (int k = 0; k < count; ++k) {
        int16_t nr = static_cast<int16_t>(k * stride);
        grid.SetFlagX(nr, static_cast<int16_t>(1 + k % 15));
        grid.SetFlagY(nr, static_cast<int16_t>(k / 15));
    }
    grid.setflagnr(current);
    return grid;
}

// GetNoFlags compacts the table first. Each round starts from a fresh copy,
// because the sparse table would be compacted after the first round; the
// copy (about 1.5 KB) is part of every figure so that the three compare.
// Runs on every mouse event over the grid, inside the 20 us budget of one.
void runGetNoFlags(benchmark::State &state, const MapGrid &table, int16_t expected)
{
    for (auto _ : state) {
        MapGrid grid = table;
        benchmark::DoNotOptimize(grid);
        const int16_t n = grid.GetNoFlags();
        benchmark::DoNotOptimize(n);
        if (n != expected) {
            state.SkipWithError("GetNoFlags counted wrong");
            break;
        }
    }
}

void BM_GetNoFlags_Empty(benchmark::State &state)
{
    runGetNoFlags(state, MapGrid(), 0);
}
BENCHMARK(BM_GetNoFlags_Empty);

void BM_GetNoFlags_Sparse(benchmark::State &state)
{
    // Ten flags spread over the table with gaps of six, as after deletions.
    runGetNoFlags(state, gridWithFlags(10, 7, 30), 10);
}
BENCHMARK(BM_GetNoFlags_Sparse);

void BM_GetNoFlags_Full(benchmark::State &state)
{
    runGetNoFlags(state, gridWithFlags(64, 1, 63), 64);
}
BENCHMARK(BM_GetNoFlags_Full);

// The program's own share of opening and saving: the bytes of a 64-flag map
// read into a MapFile and written from one, without any file.
void BM_ReadMapFile_64FlagsFromBytes(benchmark::State &state)
{
    const QByteArray bytes = EncodeMapFile(SampleMap(64));
    const QString name = QStringLiteral("Race7.Map");
    for (auto _ : state) {
        const MapFileResult read = ReadMapFile(bytes, name);
        if (!read) {
            state.SkipWithError("the map did not read back");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadMapFile_64FlagsFromBytes);

void BM_EncodeMapFile_64Flags(benchmark::State &state)
{
    const MapFile map = SampleMap(64);
    for (auto _ : state) {
        const QByteArray bytes = EncodeMapFile(map);
        benchmark::DoNotOptimize(bytes.constData());
    }
}
BENCHMARK(BM_EncodeMapFile_64Flags);

// Budget: opening a 64-flag map <= 50 us (median).
void BM_LoadMapFile_64Flags(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Race7.Map"));
    const MapFile map = SampleMap(64);
    if (!dir.isValid() || !SaveMapFile(path, map).isEmpty()) {
        state.SkipWithError("cannot write the map to read");
        return;
    }
    for (auto _ : state) {
        const MapFileResult read = LoadMapFile(path);
        if (!read || read.map->flagCount != 64) {
            state.SkipWithError("the map did not read back");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_LoadMapFile_64Flags);

// Budget: saving a 64-flag map <= 50 us (median). The save writes a new
// file, syncs it to disk and renames it over the old one, so the figure is
// mostly the file system's: it is taken in the temporary folder (as a game
// folder would be, on disk) and, where there is one, in /dev/shm, a folder
// in memory, which leaves the program's own part.
void BM_SaveMapFile_64Flags(benchmark::State &state, const QString &folder)
{
    QTemporaryDir dir(folder + QStringLiteral("/mobrex_bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Race7.Map"));
    const MapFile map = SampleMap(64);
    if (!dir.isValid()) {
        state.SkipWithError("cannot make a folder to save in");
        return;
    }
    for (auto _ : state) {
        const QString error = SaveMapFile(path, map);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_SaveMapFile_64Flags, TempFolder, QDir::tempPath());

// Only where the folder exists, so that a machine without it shows no
// failure.
const bool savedToMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable() &&
    benchmark::RegisterBenchmark("BM_SaveMapFile_64Flags/DevShm", [](benchmark::State &state) {
        BM_SaveMapFile_64Flags(state, QStringLiteral("/dev/shm"));
    }) != nullptr;

} // namespace
} // namespace mobrex
