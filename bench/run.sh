#!/usr/bin/env bash
# Builds the benchmarks and runs them, headless and on an X server.
#
#   bench/run.sh                  an optimised (Release) build in build-bench/;
#                                 every benchmark headless (offscreen), then the
#                                 mouse and open benchmarks again on an Xvfb
#                                 that it starts itself (the X column), then
#                                 the start-up against an empty window on the
#                                 same Xvfb; repeated, with medians, and a
#                                 table of both columns at the end
#   bench/run.sh --startup        the start-up comparison only
#   bench/run.sh --instructions   instructions per mouse event and per open,
#                                 counted under callgrind, in both columns
#                                 (where the processor's counter is missing,
#                                 as on most virtual machines), the start-up's
#                                 instructions to the first picture against the
#                                 empty window's, and the disk syncs (strace)
#                                 of a start and of the opens
#   bench/run.sh --smoke          every benchmark once, as briefly as it goes,
#                                 headless only, in the normal build dir
#                                 (build/); fails when a benchmark crashes or
#                                 reports an error
#   bench/run.sh [--smoke] ARGS   ARGS go to the benchmark program, e.g.
#                                 --benchmark_filter=MainForm
#
# Without Xvfb the X column and the start-up are skipped, and the run says so.
# Every program runs with a home, a temporary folder and a runtime folder of
# its own, so that nothing of the user's (recent maps, recovery copies, other
# editors) and no other program's files reach the figures. A full run ends
# with the instructions and syncs of --instructions (callgrind, strace).
# MOBREX_BENCH_BUILD_DIR and MOBREX_BUILD_DIR choose the two build dirs,
# MOBREX_BENCH_REPETITIONS the repetitions of a full run (default 10),
# MOBREX_STARTUP_ROUNDS the rounds of the start-up comparison (default 31),
# MOBREX_BENCH_ROUNDS the events counted under callgrind (default 500).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

mode=full
case "${1:-}" in
    --smoke) mode=smoke; shift ;;
    --startup) mode=startup; shift ;;
    --instructions) mode=instructions; shift ;;
esac

if [ $mode = smoke ]; then
    build_dir="${MOBREX_BUILD_DIR:-build}"
    configure=(-G Ninja)
else
    build_dir="${MOBREX_BENCH_BUILD_DIR:-build-bench}"
    configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build_dir" "${configure[@]}"
fi
# Absolute: the programs are started from folders of their own.
build_dir="$(cd "$build_dir" && pwd)"

bench="$build_dir/bench/mobrex_bench"

# A home, a temporary folder and a runtime folder under $1 for every program
# started from here on.
isolate() {
    mkdir -p "$1/home" "$1/tmp" "$1/runtime"
    chmod 700 "$1/runtime"
    export HOME="$1/home" TMPDIR="$1/tmp" XDG_RUNTIME_DIR="$1/runtime"
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
    # A session bus that is not there, so that no start (the editor's nor
    # the empty window's) launches one of its own for the display.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$1/no-bus"
}
# The benchmarks that run on X too: what the user's mouse and the open
# command cost there, the picture's trip to the server included.
x_filter='^BM_(MainForm_(MoveChangingNothing|PressPaintingACell|CtrlPressPlacingAFlag|Open)|XServer_RoundTrip)(/|$)'

if [ $mode = smoke ]; then
    cmake --build "$build_dir" --target mobrex_bench
    export QT_QPA_PLATFORM=offscreen
    # Fewer files for the benchmarks that walk a folder tree.
    export MOBREX_BENCH_SMOKE=1
    # One short round each: this checks that every benchmark still runs, not
    # how fast. A benchmark that fails marks itself with error_occurred.
    results="$build_dir/bench/smoke-results.json"
    own="$(mktemp -d "${TMPDIR:-/tmp}/mobrex-bench.XXXXXX")"
    trap 'rm -rf "$own"' EXIT
    isolate "$own"
    "$bench" --benchmark_min_time=0.001 --benchmark_out="$results" --benchmark_out_format=json "$@"
    if grep -q '"error_occurred": true' "$results"; then
        echo "bench/run.sh: a benchmark reported an error" >&2
        exit 1
    fi
    echo "bench/run.sh: the X column is skipped in the smoke run"
    exit 0
fi

cmake --build "$build_dir" --target mobrex_bench mobrex mobrex_emptywindow
have_startup=0
if cmake --build "$build_dir" --target mobrex_startup_bench >/dev/null 2>&1; then
    have_startup=1
fi

# A private X server: -displayfd hands back a display number that is free.
work="$(mktemp -d "${TMPDIR:-/tmp}/mobrex-bench.XXXXXX")"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
isolate "$work"
x_display=""
if command -v Xvfb >/dev/null 2>&1; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    if [ -s "$work/display" ]; then
        x_display=":$(head -n 1 "$work/display")"
    else
        echo "bench/run.sh: Xvfb did not start ($(tail -n 1 "$work/xvfb.log")): the X column is skipped" >&2
    fi
else
    echo "bench/run.sh: Xvfb is not installed (Debian: xvfb): the X column and the start-up are skipped" >&2
fi

run_startup() {
    if [ -z "$x_display" ]; then
        return 0
    fi
    if [ $have_startup -eq 0 ]; then
        echo "bench/run.sh: the start-up benchmark is not built (libxcb missing): skipped" >&2
        return 0
    fi
    echo
    echo "Start-up against an empty window ($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
    DISPLAY="$x_display" "$build_dir/bench/mobrex_startup_bench" --rounds "${MOBREX_STARTUP_ROUNDS:-31}" \
        "$build_dir/app/mobrex" "$build_dir/bench/mobrex_emptywindow" "$here/sample"
}

if [ $mode = startup ]; then
    run_startup
    exit 0
fi

# Instructions from the program's start to its first picture handed to the
# X server (callgrind stops counting at the first QBackingStore::flush),
# every thread counted; the program is ended a few seconds later.
startup_instructions() {
    local program="$1" out="$work/callgrind.startup.$2"
    local game="$work/game.$2"
    mkdir -p "$game" && cp "$here/sample/tilelist.txt" "$game/"
    (cd "$game" && DISPLAY="$x_display" QT_QPA_PLATFORM=xcb timeout -s TERM 20 \
        valgrind --tool=callgrind --callgrind-out-file="$out" --dump-after='QBackingStore::flush*' \
        "$program" >"$out.log" 2>&1) || true
    local first
    first=$(ls "$out".* 2>/dev/null | grep -v '\.log$' | sort -t. -k3 -n | head -n 1)
    [ -n "$first" ] && sed -n 's/^totals: *//p' "$first" | head -n 1
}

# The disk syncs (fdatasync, fsync, sync_file_range, syncfs, sync) a start
# makes: the editor started on the sample's game folder, ended by SIGTERM
# three seconds later (long after its first picture); and those of the
# opens, as the open benchmark's run of $1 rounds makes more than its run of
# one round (the window's start and end are the same in both).
syncs() {
    local log="$work/strace.$1"
    shift
    strace -f -qq -o "$log" -e trace=fdatasync,fsync,sync_file_range,syncfs,sync "$@" >/dev/null 2>&1 || true
    grep -c -E '(fdatasync|fsync|sync_file_range|syncfs|sync)\(' "$log" || true
}

run_instructions() {
    rounds="${MOBREX_BENCH_ROUNDS:-500}"
    printf '%-36s %18s %18s\n' "instructions per round ($rounds)" offscreen X
    for name in MoveChangingNothing PressPaintingACell CtrlPressPlacingAFlag Open; do
        # An open is a hundred times a press: fewer rounds, the same figure.
        local n=$rounds
        [ $name = Open ] && n=$(( (rounds + 9) / 10 ))
        line=""
        for column in offscreen xcb; do
            if [ $column = xcb ] && [ -z "$x_display" ]; then
                line="$line $(printf '%18s' skipped)"
                continue
            fi
            out="$work/callgrind.$name.$column"
            # Counted inside the timed rounds only: the window's start and
            # the benchmark's preparation are left out.
            DISPLAY="$x_display" QT_QPA_PLATFORM=$column MOBREX_BENCH_ROUNDS="$n" \
                valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*timedRounds*' \
                "$bench" --benchmark_filter="^BM_MainForm_$name(/|$)" >"$out.log" 2>&1 ||
                { cat "$out.log" >&2; exit 1; }
            total=$(sed -n 's/^totals: *//p' "$out" | head -n 1)
            line="$line $(printf '%18d' $((total / n)))"
        done
        printf '%-36s%s\n' "BM_MainForm_$name" "$line"
    done
    if [ -z "$x_display" ]; then
        echo "bench/run.sh: no Xvfb, so no start-up instructions and no count of syncs"
        return 0
    fi
    echo
    editor=$(startup_instructions "$build_dir/app/mobrex" editor)
    floor=$(startup_instructions "$build_dir/bench/mobrex_emptywindow" floor)
    if [ -n "$editor" ] && [ -n "$floor" ]; then
        printf 'start-up to the first picture: editor %d, empty window %d instructions: %s x (goal <= 1.3 x in time)\n' \
            "$editor" "$floor" "$(awk -v e="$editor" -v f="$floor" 'BEGIN { printf "%.2f", e / f }')"
    else
        echo "bench/run.sh: the start-up was not counted (see $work/callgrind.startup.*.log)" >&2
    fi
    if ! command -v strace >/dev/null 2>&1; then
        echo "bench/run.sh: strace is not installed (Debian: strace): the syncs are not counted"
        return 0
    fi
    local game="$work/game.syncs"
    mkdir -p "$game" && cp "$here/sample/tilelist.txt" "$game/"
    start=$(cd "$game" && DISPLAY="$x_display" QT_QPA_PLATFORM=xcb syncs start timeout -s TERM 3 "$build_dir/app/mobrex")
    one=$(QT_QPA_PLATFORM=offscreen MOBREX_BENCH_ROUNDS=1 syncs open1 "$bench" --benchmark_filter='^BM_MainForm_Open(/|$)')
    many=$(QT_QPA_PLATFORM=offscreen MOBREX_BENCH_ROUNDS=200 syncs open200 "$bench" --benchmark_filter='^BM_MainForm_Open(/|$)')
    echo "disk syncs: a start (to its end 3 s later) $start, 200 opens $((many - one)) (goal: none)"
}

if [ $mode = instructions ]; then
    if ! command -v valgrind >/dev/null 2>&1; then
        echo "bench/run.sh --instructions: valgrind is not installed" >&2
        exit 1
    fi
    run_instructions
    exit 0
fi

repetitions="${MOBREX_BENCH_REPETITIONS:-10}"
echo "Headless (offscreen)"
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions="$repetitions" --benchmark_display_aggregates_only=true \
    --benchmark_out="$work/offscreen.json" --benchmark_out_format=json "$@"
if [ -n "$x_display" ]; then
    echo
    echo "On X (Xvfb $x_display): each figure ends with the window's picture flushed to the server"
    DISPLAY="$x_display" QT_QPA_PLATFORM=xcb "$bench" --benchmark_filter="$x_filter" \
        --benchmark_repetitions="$repetitions" --benchmark_display_aggregates_only=true \
        --benchmark_out="$work/x.json" --benchmark_out_format=json "$@"
fi

# Both columns side by side: medians of wall time, CPU time and instructions.
if command -v python3 >/dev/null 2>&1; then
    echo
    python3 - "$work/offscreen.json" "$work/x.json" "$x_filter" <<'PY'
import json, math, os, re, sys

def medians(path):
    if not os.path.exists(path):
        return {}
    runs = json.load(open(path))["benchmarks"]
    return {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}

def cell(r):
    if r is None:
        return "%30s" % "skipped"
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[r["time_unit"]]
    n = r.get("instructions")
    instructions = "n/a" if n is None or math.isnan(n) else "%.0f" % n
    return "%9.1f %9.1f %10s" % (r["real_time"] * scale, r["cpu_time"] * scale, instructions)

offscreen, x = medians(sys.argv[1]), medians(sys.argv[2])
names = [n for n in offscreen if re.search(sys.argv[3], n)] + [n for n in x if n not in offscreen]
print("%-36s %30s | %30s" % ("medians (wall us, CPU us, instr.)", "offscreen", "X (Xvfb)"))
for n in names:
    print("%-36s %s | %s" % (n.split("/")[0], cell(offscreen.get(n)), cell(x.get(n))))
if any("instructions" not in r for r in list(offscreen.values()) + list(x.values())):
    print("instructions n/a: no processor counter here; bench/run.sh --instructions counts them under callgrind")
PY
else
    echo "bench/run.sh: python3 not found, so no table of both columns; the figures are above"
fi

run_startup
if command -v valgrind >/dev/null 2>&1; then
    echo
    echo "Instructions (callgrind) and disk syncs (strace)"
    run_instructions
else
    echo "bench/run.sh: valgrind is not installed: no instruction counts"
fi
