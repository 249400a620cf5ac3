#!/usr/bin/env bash
# Builds the benchmarks and runs them headless.
#
#   bench/run.sh                  every benchmark, repeated, with medians; an
#                                 optimised (Release) build in build-bench/
#   bench/run.sh --smoke          every benchmark once, as briefly as it goes,
#                                 in the normal build dir (build/); fails when
#                                 a benchmark crashes or reports an error
#   bench/run.sh [--smoke] ARGS   ARGS go to the benchmark program, e.g.
#                                 --benchmark_filter=MainForm
#
# MOBREX_BENCH_BUILD_DIR and MOBREX_BUILD_DIR choose the two build dirs,
# MOBREX_BENCH_REPETITIONS the repetitions of a full run (default 10).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    shift
fi

if [ $smoke -eq 1 ]; then
    build_dir="${MOBREX_BUILD_DIR:-build}"
    configure=(-G Ninja)
else
    build_dir="${MOBREX_BENCH_BUILD_DIR:-build-bench}"
    configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build_dir" "${configure[@]}"
fi
cmake --build "$build_dir" --target mobrex_bench

export QT_QPA_PLATFORM=offscreen
bench="$build_dir/bench/mobrex_bench"

if [ $smoke -eq 1 ]; then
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
else
    "$bench" --benchmark_repetitions="${MOBREX_BENCH_REPETITIONS:-10}" \
        --benchmark_display_aggregates_only=true "$@"
fi
