#!/usr/bin/env bash
# Sets up a Debian machine for Mobrex, builds it, and then either starts the
# editor in the sample game folder ("run"), runs the test suite ("test"), or
# cross-builds everything for Windows, runs its tests under Wine and makes
# the portable zip ("windows", see dist/windows/build-windows.sh).
# Safe to run again: packages already present are not touched and the build
# is incremental.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="${1:-run}"
build_dir="${MOBREX_BUILD_DIR:-$here/build}"

if [ "$mode" = windows ]; then
    exec "$here/dist/windows/build-windows.sh"
fi
if [ "$mode" != run ] && [ "$mode" != test ]; then
    echo "usage: $0 [run|test|windows]" >&2
    exit 2
fi

# qt6-base-private-dev lets the window tests turn accessibility on as a
# screen reader's bridge does. The second line serves the packaging test:
# the Debian package with its computed dependencies (dpkg-dev, file), and
# the checks of the desktop entry, the AppStream data and the MIME type. The third serves the tests
# that end the editor itself on a display of its own (a click in its grid),
# and read its title and pixels back from the X server (libxcb), and
# bench/run.sh (its X column; valgrind and strace count instructions and
# disk syncs). The fourth lets a test read the editor as a screen reader
# does: the accessibility bus (AT-SPI) on a D-Bus session of its own.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-private-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation
          dpkg-dev file desktop-file-utils appstream shared-mime-info libglib2.0-bin
          xvfb xdotool libxcb1-dev valgrind strace
          at-spi2-core python3-pyatspi dbus-daemon)

# Whether Qt has a screen to open the window on: a display of X11 or
# Wayland, or a platform plugin that needs none. Without one Qt aborts with a
# message about plugins that helps nobody.
has_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
    local platform
    IFS=';' read -ra platforms <<< "${QT_QPA_PLATFORM:-}"
    for platform in "${platforms[@]}"; do
        case "${platform%%:*}" in
            offscreen|minimal|minimalegl|vnc|linuxfb|eglfs|vkkhrdisplay) return 0 ;;
        esac
    done
    return 1
}

if [ "$mode" = run ] && ! has_display; then
    echo "$0 run: no display to show the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Run it in a desktop session, or under a virtual X server: xvfb-run -a $0 run" >&2
    exit 1
fi

. "$here/dist/packages.sh"
install_packages "${packages[@]}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build_dir" -G Ninja ${MOBREX_CMAKE_ARGS:-}
fi
case "$mode" in
    run)
        # Only the editor, so that the first start does not wait for the
        # tests and benchmarks.
        cmake --build "$build_dir" --parallel --target mobrex
        cd "$here/sample"
        exec "$build_dir/app/mobrex"
        ;;
    test)
        cmake --build "$build_dir" --parallel
        export QT_QPA_PLATFORM=offscreen
        if ! ctest --test-dir "$build_dir" --output-on-failure --parallel 2; then
            # The outputs of the failed tests once more, last, so that a log
            # read from its end shows why (in the run they sit among
            # hundreds of others).
            log="$build_dir/Testing/Temporary/LastTest.log"
            if [ -f "$build_dir/Testing/Temporary/LastTestsFailed.log" ] && [ -f "$log" ]; then
                cut -d: -f2 "$build_dir/Testing/Temporary/LastTestsFailed.log" | while read -r name; do
                    echo "==== output of the failed test $name"
                    awk -v name="$name" '
                        $0 ~ "^[0-9]+/[0-9]+ Test: " && $3 == name { inside = 1; next }
                        inside && /^<end of output>/ { exit }
                        inside { print }
                    ' "$log" | tail -n 80
                done
            fi
            exit 1
        fi
        ;;
esac
