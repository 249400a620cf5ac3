#!/usr/bin/env bash
# "./build.sh run" on a machine without a display says so and fails at once,
# before it installs or builds anything, instead of letting Qt abort.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for platform in "" xcb "wayland;xcb"; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" MOBREX_BUILD_DIR="$work/build" \
        bash "$source_dir/build.sh" run > "$work/out" 2>&1 || status=$?
    if [ "$status" -eq 0 ] || ! grep -q "no display" "$work/out" || [ -e "$work/build" ]; then
        echo "FAIL: with QT_QPA_PLATFORM='$platform' and no display, build.sh run exited $status and said:" >&2
        cat "$work/out" >&2
        exit 1
    fi
done
echo "build.sh run refuses plainly without a display"
