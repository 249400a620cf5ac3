#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given time.
#
#   fuzz/run.sh [SECONDS [TARGET...]]     SECONDS defaults to 60; TARGET is
#                                         mapfile, tileset, mapjson,
#                                         roundtrip or cells, default all five
#
# Targets run side by side, as many at a time as the machine has cores
# ($MOBREX_FUZZ_JOBS to choose), each for the whole time. Each starts from
# its seeds in fuzz/corpus/<target>/ (only read) and from the corpus its
# earlier runs grew. The build, that corpus, the logs and any input that
# broke something ("artifacts") go to build-fuzz/ beside the sources, or to
# $MOBREX_FUZZ_BUILD_DIR. A finding ends the run with a non-zero exit and
# names the artifact. .ci/fuzz runs this for a short time on every CI run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(mapfile tileset mapjson roundtrip cells); fi
build_dir="${MOBREX_FUZZ_BUILD_DIR:-$here/build-fuzz}"

for target in "${targets[@]}"; do
    case "$target" in
        mapfile | tileset | mapjson | roundtrip | cells) ;;
        *) echo "unknown target: $target" >&2; exit 2 ;;
    esac
done

# libFuzzer and the sanitizers' runtime come with clang's runtime package.
. "$here/dist/packages.sh"
install_packages clang libclang-rt-14-dev cmake ninja-build qt6-base-dev

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMOBREX_FUZZ=ON -DMOBREX_BUILD_TESTS=OFF -DMOBREX_BUILD_BENCH=OFF
fi
cmake --build "$build_dir" --target $(printf 'fuzz_%s ' "${targets[@]}")

# One target for the given time; its summary lines go to the terminal with
# its name in front, everything to its log.
fuzz_one() {
    local target=$1
    local corpus="$build_dir/corpus/$target"
    mkdir -p "$corpus" "$build_dir/artifacts"
    # An input that takes seconds is a finding too.
    local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$target-")
    case "$target" in
        # A map is read no further than its 64th flag; a little more lets
        # trailing bytes be tried. A list of 64 records and some needs more,
        # and the JSON of a full map about 2,200 bytes.
        mapfile | roundtrip) options+=(-max_len=1200) ;;
        tileset) options+=(-max_len=4096 -dict="$here/fuzz/tileset.dict") ;;
        mapjson) options+=(-max_len=6000 -dict="$here/fuzz/mapjson.dict") ;;
        # 16 rows of 16 values of up to six characters and their blanks.
        cells) options+=(-max_len=2000) ;;
    esac
    echo "== fuzz_$target for ${seconds}s"
    # The first folder takes what the run finds; the seeds are only read.
    set +e
    "$build_dir/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$here/fuzz/corpus/$target" > "$build_dir/fuzz_$target.log" 2>&1
    local status=$?
    set -e
    grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::|==[0-9]+==|SUMMARY|property broken|artifact_prefix|Test unit written)' \
        "$build_dir/fuzz_$target.log" | sed "s/^/fuzz_$target: /" || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz_$target found a fault (exit $status); see $build_dir/fuzz_$target.log" >&2
    fi
    return "$status"
}

jobs="${MOBREX_FUZZ_JOBS:-$(nproc)}"
failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=$?
        running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=$?
    running=$((running - 1))
done
exit "$failed"
