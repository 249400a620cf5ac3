#!/usr/bin/env bash
# Sets up a Debian machine for Mobrex, builds it, and then either starts the
# editor in the sample game folder ("run") or runs the test suite ("test").
# Safe to run again: packages already present are not touched and the build
# is incremental.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="${1:-run}"
build_dir="${MOBREX_BUILD_DIR:-$here/build}"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build_dir" -G Ninja ${MOBREX_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" --parallel

case "$mode" in
    run)
        cd "$here/sample"
        exec "$build_dir/app/mobrex"
        ;;
    test)
        export QT_QPA_PLATFORM=offscreen
        ctest --test-dir "$build_dir" --output-on-failure --parallel 2
        ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac
