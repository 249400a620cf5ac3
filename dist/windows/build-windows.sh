#!/usr/bin/env bash
# Cross-builds Mobrex for 64-bit Windows on Debian, runs every test program
# under Wine and makes the portable zip. Called by `./build.sh windows`.
#
# Qt for Windows comes from MOBREX_QT_WINDOWS (an unpacked prefix, the
# folder holding 6.4.2/, or the tarball), else from the team's shared copy
# beside the checkout (../shared/qt-windows/), else from a cache of our own
# that build-qt.sh fills once (about an hour). GoogleTest is built from
# Debian's source package with the same compilers.
#
# Everything goes to build-windows/ (MOBREX_WINDOWS_BUILD_DIR): the build,
# Qt unpacked, GoogleTest, a Wine prefix of its own, the zip.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
win="$here/dist/windows"
out="${MOBREX_WINDOWS_BUILD_DIR:-$here/build-windows}"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/mobrex"
qt_tarball_name=qt-6.4.2-mingw-x64.tar.xz

. "$here/dist/packages.sh"
# Debian's host Qt gives the cross build its moc, rcc and uic; the zip's
# check compares pictures with Python and gives Wine a font to draw with.
install_packages cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    googletest wine wine64 xz-utils zip unzip python3 fonts-dejavu-core
mkdir -p "$out"

# --- Qt for Windows --------------------------------------------------------
qt_prefix=""
tarball=""
if [ -n "${MOBREX_QT_WINDOWS:-}" ]; then
    if [ -d "$MOBREX_QT_WINDOWS/6.4.2" ]; then
        qt_prefix="$(cd "$MOBREX_QT_WINDOWS/6.4.2" && pwd)"
    elif [ -d "$MOBREX_QT_WINDOWS" ]; then
        qt_prefix="$(cd "$MOBREX_QT_WINDOWS" && pwd)"
    elif [ -f "$MOBREX_QT_WINDOWS" ]; then
        tarball="$(cd "$(dirname "$MOBREX_QT_WINDOWS")" && pwd)/$(basename "$MOBREX_QT_WINDOWS")"
    else
        echo "MOBREX_QT_WINDOWS=$MOBREX_QT_WINDOWS is neither a folder nor a file" >&2
        exit 2
    fi
elif [ -f "$here/../shared/qt-windows/$qt_tarball_name" ]; then
    tarball="$(cd "$here/../shared/qt-windows" && pwd)/$qt_tarball_name"
else
    tarball="$cache/$qt_tarball_name"
    if [ ! -f "$tarball" ]; then
        echo "Building Qt for Windows once, into $cache (about an hour)"
        mkdir -p "$cache"
        "$win/build-qt.sh" "$cache/qt-build"
        mv "$cache/qt-build/$qt_tarball_name" "$tarball"
        rm -rf "$cache/qt-build"
    fi
fi
if [ -z "$qt_prefix" ]; then
    qt_prefix="$out/qt/6.4.2"
    if [ "$(cat "$out/qt/.from" 2>/dev/null)" != "$tarball" ]; then
        rm -rf "$out/qt"
        mkdir -p "$out/qt"
        tar -xJf "$tarball" -C "$out/qt"
        echo "$tarball" >"$out/qt/.from"
    fi
fi
[ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "no Qt for Windows in $qt_prefix" >&2; exit 2; }

# --- GoogleTest for Windows ------------------------------------------------
gtest_prefix="$out/googletest"
if [ ! -f "$gtest_prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$out/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$win/mingw-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$gtest_prefix"
    cmake --build "$out/googletest-build" --parallel
    cmake --install "$out/googletest-build"
    rm -rf "$out/googletest-build"
fi

# --- The build -------------------------------------------------------------
if [ ! -f "$out/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$win/mingw-toolchain.cmake" \
        -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gtest_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DMOBREX_BUILD_BENCH=OFF -DMOBREX_QT_WINDOWS_PREFIX="$qt_prefix"
fi
cmake --build "$out" --parallel

# --- Tests under Wine --------------------------------------------------------
# A Wine prefix of the build's own, quiet, without the Mono and Gecko
# prompts; the DLLs found through WINEPATH.
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 300 wineboot -i >/dev/null 2>&1 || true
fi
runtime_dirs=("$qt_prefix/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
winepath=""
for d in "${runtime_dirs[@]}"; do winepath+="Z:${d//\//\\};"; done
export WINEPATH="$winepath"
export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$qt_prefix/plugins"

failed=()
for exe in "$out"/tests/*/*_tests.exe; do
    name="$(basename "$exe" .exe)"
    log="$out/tests/$name.log"
    echo "== $name (under Wine)"
    if timeout 900 wine "$exe" --gtest_brief=1 >"$log" 2>&1; then
        grep -E '^\[  (PASSED|SKIPPED) ' "$log" || true
    else
        tail -n 60 "$log"
        failed+=("$name")
    fi
done

# --- The portable zip, and a start of both programs from it -------------------
cmake --build "$out" --target windows_zip
if ! "$here/tests/windows/zip_check.sh" "$out"/mobrex-*-windows-x64.zip; then
    failed+=(zip_check)
fi
wineserver -k 2>/dev/null || true

if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed under Wine: ${failed[*]} (logs in $out/tests/)" >&2
    exit 1
fi
echo "Windows build, tests under Wine and zip: all passed ($(ls "$out"/mobrex-*-windows-x64.zip))"
