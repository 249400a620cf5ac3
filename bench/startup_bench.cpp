// Start-up of the editor against an empty Qt window of its size (the floor,
// emptywindow.cpp, built the same way), on the X display in $DISPLAY:
//
//   mobrex_startup_bench [--rounds N] [--settle MS] EDITOR FLOOR GAME_DIR
//
// Both programs are started in turn, the floor first in odd rounds and the
// editor first in even ones, each in a scratch copy of GAME_DIR (the editor
// reads tilelist.txt there). Start-up is launch to the first drawing into the
// mapped window, as the X server sees it (StartupWatch); memory is the RSS
// MS after the map (default 300). On a shared machine the load changes from
// second to second, so the figure is the median of the per-round ratios,
// each editor run against the floor run beside it, with their spread. The
// goals: start-up <= 1.3x the floor, memory <= 1.4x. The exit status is 1
// only when something could not be measured; the figures say whether the
// goals were met.

#include "startupwatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double StartupGoal = 1.3;
constexpr double MemoryGoal = 1.4;

// The q-quantile of values, linearly between neighbours.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t below = size_t(at);
    if (below + 1 >= values.size())
        return values.back();
    return values[below] + (at - double(below)) * (values[below + 1] - values[below]);
}

double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

template <typename F>
std::vector<double> column(const std::vector<mobrex::LaunchFigures> &runs, F field)
{
    std::vector<double> values;
    for (const mobrex::LaunchFigures &r : runs)
        values.push_back(field(r));
    return values;
}

int usage()
{
    std::fprintf(stderr, "usage: mobrex_startup_bench [--rounds N] [--settle MS] EDITOR FLOOR GAME_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 31;
    double settleMs = 300;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--settle" && i + 1 < argc)
            settleMs = std::atof(argv[++i]);
        else if (a.rfind("--", 0) == 0)
            return usage();
        else
            positional.push_back(a);
    }
    if (positional.size() != 3 || rounds < 1)
        return usage();
    const std::string editor = std::filesystem::absolute(positional[0]);
    const std::string floor = std::filesystem::absolute(positional[1]);

    namespace fs = std::filesystem;
    std::error_code ec;
    char scratchTemplate[] = "/tmp/mobrex-startup.XXXXXX";
    if (!mkdtemp(scratchTemplate)) {
        std::fprintf(stderr, "mobrex_startup_bench: cannot make a scratch folder: %s\n", std::strerror(errno));
        return 1;
    }
    const fs::path scratch = scratchTemplate;
    const fs::path game = scratch / "game";
    fs::copy(positional[2], game, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "mobrex_startup_bench: cannot copy the game folder %s: %s\n", positional[2].c_str(),
                     ec.message().c_str());
        fs::remove_all(scratch, ec);
        return 1;
    }

    // Both programs alike: the X platform, no settings that would change one
    // of them, and a session bus that does not exist, so that neither spends
    // its start-up trying to launch one. A home, a temporary folder and a
    // runtime folder of their own: nothing the user's programs left there
    // (recent maps, recovery copies, other editors' window slots) and no
    // file the user's programs write meanwhile reaches the figures.
    for (const char *folder : {"home", "tmp", "runtime"}) {
        fs::create_directory(scratch / folder, ec);
        fs::permissions(scratch / folder, fs::perms::owner_all, ec);
    }
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(name);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (scratch / "no-bus").string()).c_str(), 1);
    for (const char *name : {"QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                             "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME"})
        unsetenv(name);

    mobrex::StartupWatch watch;
    int status = 0;
    std::vector<mobrex::LaunchFigures> floorRuns, editorRuns;
    auto run = [&](const std::string &program, std::vector<mobrex::LaunchFigures> *into) {
        const mobrex::LaunchResult r = watch.launch({program}, game.string(), settleMs);
        if (!r.error.empty()) {
            std::fprintf(stderr, "mobrex_startup_bench: %s\n", r.error.c_str());
            return false;
        }
        if (r.figures.paintMs < 0) {
            std::fprintf(stderr, "mobrex_startup_bench: %s drew nothing into its window within %.0f ms of the map\n",
                         program.c_str(), settleMs);
            return false;
        }
        if (into)
            into->push_back(r.figures);
        return true;
    };

    // One uncounted start of each fills the page cache.
    if (!run(floor, nullptr) || !run(editor, nullptr))
        status = 1;
    if (status == 0) {
        std::printf("round | empty window: map, first paint ms, RSS MB | editor: map, first paint ms, RSS MB | ratio\n");
        for (int r = 1; r <= rounds && status == 0; ++r) {
            const bool floorFirst = r % 2 == 1;
            if (!run(floorFirst ? floor : editor, floorFirst ? &floorRuns : &editorRuns) ||
                !run(floorFirst ? editor : floor, floorFirst ? &editorRuns : &floorRuns)) {
                status = 1;
                break;
            }
            const mobrex::LaunchFigures &f = floorRuns.back(), &e = editorRuns.back();
            std::printf("%5d | %6.1f %6.1f %6.1f | %6.1f %6.1f %6.1f | %.2f\n", r, f.mapMs, f.paintMs, f.rssKb / 1024.0,
                        e.mapMs, e.paintMs, e.rssKb / 1024.0, e.paintMs / f.paintMs);
            std::fflush(stdout);
        }
    }
    fs::remove_all(scratch, ec);
    if (status != 0)
        return status;

    std::vector<double> ratios, memoryRatios;
    for (size_t i = 0; i < floorRuns.size(); ++i) {
        ratios.push_back(editorRuns[i].paintMs / floorRuns[i].paintMs);
        memoryRatios.push_back(double(editorRuns[i].rssKb) / double(floorRuns[i].rssKb));
    }
    auto paint = [](const mobrex::LaunchFigures &f) { return f.paintMs; };
    auto map = [](const mobrex::LaunchFigures &f) { return f.mapMs; };
    auto rss = [](const mobrex::LaunchFigures &f) { return f.rssKb / 1024.0; };
    auto pss = [](const mobrex::LaunchFigures &f) { return f.pssKb / 1024.0; };
    auto cpu = [](const mobrex::LaunchFigures &f) { return f.cpuMs; };
    for (const auto &[name, runs] : {std::pair{"empty window", &floorRuns}, std::pair{"editor      ", &editorRuns}})
        std::printf("medians, %s: first paint %.1f ms, map %.1f ms, CPU to map %.1f ms, RSS %.1f MB, PSS %.1f MB\n", name,
                    median(column(*runs, paint)), median(column(*runs, map)), median(column(*runs, cpu)),
                    median(column(*runs, rss)), median(column(*runs, pss)));
    const double startup = median(ratios);
    const double memory = median(column(editorRuns, rss)) / median(column(floorRuns, rss));
    std::printf("start-up: %.2fx the empty window (median of %d per-round ratios; quartiles %.2f to %.2f, range %.2f to "
                "%.2f); goal <= %.1fx: %s\n",
                startup, rounds, quantile(ratios, 0.25), quantile(ratios, 0.75), quantile(ratios, 0), quantile(ratios, 1),
                StartupGoal, startup <= StartupGoal ? "met" : "MISSED");
    std::printf("memory: RSS %.2fx the empty window (%.1f vs %.1f MB, medians; per-round ratios %.2f to %.2f); goal <= "
                "%.1fx: %s\n",
                memory, median(column(editorRuns, rss)), median(column(floorRuns, rss)), quantile(memoryRatios, 0),
                quantile(memoryRatios, 1), MemoryGoal, memory <= MemoryGoal ? "met" : "MISSED");
    return 0;
}
