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
#                                 as on most virtual machines)
#   bench/run.sh --smoke          every benchmark once, as briefly as it goes,
#                                 headless only, in the normal build dir
#                                 (build/); fails when a benchmark crashes or
#                                 reports an error
#   bench/run.sh [--smoke] ARGS   ARGS go to the benchmark program, e.g.
#                                 --benchmark_filter=MainForm
#
# Without Xvfb the X column and the start-up are skipped, and the run says so.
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

bench="$build_dir/bench/mobrex_bench"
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

if [ $mode = instructions ]; then
    if ! command -v valgrind >/dev/null 2>&1; then
        echo "bench/run.sh --instructions: valgrind is not installed" >&2
        exit 1
    fi
    rounds="${MOBREX_BENCH_ROUNDS:-500}"
    printf '%-36s %18s %18s\n' "instructions per round ($rounds)" offscreen X
    for name in MoveChangingNothing PressPaintingACell CtrlPressPlacingAFlag Open; do
        line=""
        for column in offscreen xcb; do
            if [ $column = xcb ] && [ -z "$x_display" ]; then
                line="$line $(printf '%18s' skipped)"
                continue
            fi
            out="$work/callgrind.$name.$column"
            # Counted inside the timed rounds only: the window's start and
            # the benchmark's preparation are left out.
            DISPLAY="$x_display" QT_QPA_PLATFORM=$column MOBREX_BENCH_ROUNDS="$rounds" \
                valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*timedRounds*' \
                "$bench" --benchmark_filter="^BM_MainForm_$name(/|$)" >"$out.log" 2>&1 ||
                { cat "$out.log" >&2; exit 1; }
            total=$(sed -n 's/^totals: *//p' "$out" | head -n 1)
            line="$line $(printf '%18d' $((total / rounds)))"
        done
        printf '%-36s%s\n' "BM_MainForm_$name" "$line"
    done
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
