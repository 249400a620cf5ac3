#!/usr/bin/env bash
# Unzips the portable zip into an empty folder whose name has a blank and
# accents and runs every command of both programs from there under Wine as
# a user would, with nothing else to find their DLLs: mobrex-map.exe's
# version, check (with wildcards that the program expands), info, to-json and
# from-json through a pipe ("-"), render with flag numbers with no platform
# named, compared with where the Linux render draws them
# (race1-digits.txt); the editor's version, a bad
# option (the error on a redirected stream, and waiting in a message box
# when nothing would show it), and a sample map opened on the offscreen
# platform, running until stopped. Also reads the manifest and the
# copyright back from both programs and checks that every DLL that a
# program or plugin in the zip imports is either in the zip or part of
# Windows. Usage: zip_check.sh ZIP
set -euo pipefail
zip="$1"
checks="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset WINEPATH QT_PLUGIN_PATH
fail() { echo "zip check: $*" >&2; exit 1; }

unzip -q "$zip" -d "$work/Mobrex Café"
root="$(echo "$work/Mobrex Café"/mobrex-*-windows-x64)"
[ -d "$root" ] || fail "the zip holds no mobrex-*-windows-x64 folder"
for f in mobrex.exe mobrex-map.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
         platforms/qoffscreen.dll styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll \
         libwinpthread-1.dll QT-LICENSE.txt README.txt docs/json.md sample/tilelist.txt sample/Race2.Map; do
    [ -f "$root/$f" ] || fail "$f is missing"
done

# The manifest and the version information, read back from the programs.
for exe in mobrex.exe mobrex-map.exe; do
    for setting in '<longPathAware[^>]*>true</longPathAware>' '<activeCodePage[^>]*>UTF-8</activeCodePage>' \
                   '<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>' 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
        tr -d '\r\n' <"$root/$exe" | grep -aq "$setting" || fail "$exe: the manifest lacks $setting"
    done
    strings -el "$root/$exe" | grep -q '^Copyright (C) [0-9]* the Mobrex developers$' || fail "$exe: no copyright"
done

# Every imported DLL is in the zip or is one of Windows' own.
shipped="$(cd "$root" && find . -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')"
while IFS= read -r binary; do
    while IFS= read -r dll; do
        lower="$(echo "$dll" | tr 'A-Z' 'a-z')"
        grep -qx "$lower" <<<"$shipped" && continue
        case "$lower" in
            kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll|\
            winmm.dll|ws2_32.dll|imm32.dll|dwmapi.dll|uxtheme.dll|shlwapi.dll|version.dll|netapi32.dll|\
            userenv.dll|mpr.dll|wtsapi32.dll|setupapi.dll|d3d9.dll|d3d11.dll|dxgi.dll|dwrite.dll|authz.dll|\
            msvcrt.dll|api-ms-win-*|comctl32.dll|rpcrt4.dll|secur32.dll|crypt32.dll|bcrypt.dll|ntdll.dll|\
            shcore.dll|winspool.drv|oleacc.dll) ;;
            *) fail "$(basename "$binary") needs $dll, which the zip does not hold" ;;
        esac
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$root" -iname '*.exe' -o -iname '*.dll')

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM
cd "$root"
run() { timeout 120 wine "$@"; }
version="$(run mobrex-map.exe --version 2>&1 | tr -d '\r')"
grep -q '^mobrex-map [0-9]' <<<"$version" || fail "mobrex-map.exe --version printed: $version"
run mobrex-map.exe check sample >"$work/check.txt" 2>&1 || fail "mobrex-map.exe check sample: $(cat "$work/check.txt")"

# A name beyond ASCII comes out whole, as UTF-8 bytes into a pipe or file.
mkdir -p "Ström"
cp sample/Race2.Map "Ström/Race2.Map"
run mobrex-map.exe check 'Ström' >"$work/name.txt" 2>&1 || fail "mobrex-map.exe check Ström: $(cat "$work/name.txt")"
grep -q 'Ström\\Race2.Map: ok' "$work/name.txt" || fail "mobrex-map.exe check Ström printed: $(cat "$work/name.txt")"
run mobrex-map.exe info 'sample\Race2.Map' --tilelist 'sample\tilelist.txt' >"$work/info.txt" 2>&1 \
    || fail "mobrex-map.exe info: $(cat "$work/info.txt")"

# to-json into a pipe, from-json from it ("-"), the same bytes as the map.
run mobrex-map.exe to-json 'sample\Race1.Map' | run mobrex-map.exe from-json - -o 'Race9.Map' 2>"$work/pipe.txt" \
    || fail "to-json | from-json -: $(cat "$work/pipe.txt")"
cmp -s Race9.Map sample/Race1.Map || fail "to-json | from-json - gave other bytes than sample\Race1.Map"
run mobrex-map.exe to-json 'sample\Race1.Map' -o Race1.json && run mobrex-map.exe from-json Race1.json -o - >"$work/back.map" \
    && cmp -s "$work/back.map" sample/Race1.Map || fail "from-json -o - gave other bytes than sample\Race1.Map"

# Wildcards are the program's to expand on Windows, where cmd hands them on
# as they are: every map of the pattern is checked, in order; a pattern that
# matches nothing is a name that does not exist, as before.
run mobrex-map.exe check 'sample\Race*.Map' 'sample\Race?.Map' >"$work/wild.txt" 2>&1 \
    || fail "mobrex-map.exe check sample\\Race*.Map: $(cat "$work/wild.txt")"
for map in Race1 Race2 Race3; do
    [ "$(grep -c "sample\\\\$map\\.Map: ok" "$work/wild.txt")" = 2 ] || fail "check sample\\Race*.Map sample\\Race?.Map printed: $(cat "$work/wild.txt")"
done
status=0
run mobrex-map.exe check 'sample\Nothing*.Map' >"$work/none.txt" 2>&1 || status=$?
[ "$status" = 2 ] && grep -q 'Nothing\*.Map' "$work/none.txt" && grep -q 'does not exist' "$work/none.txt" \
    || fail "check sample\\Nothing*.Map: status $status, said: $(cat "$work/none.txt")"

# Flag numbers need fonts: the offscreen platform of the zip, chosen by the
# program itself, with no console and none named, reads them from Windows'
# Fonts folder. Wine's prefix leaves that folder empty where Windows has
# its fonts: it gets one. The digits are where the Linux render draws them,
# and of a digit's size, not the empty boxes of a glyph not found.
fonts="${WINEPREFIX:-$HOME/.wine}/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
run mobrex-map.exe render 'sample\Race1.Map' --numbers --scale 2 -o numbers.png </dev/null >"$work/render.txt" 2>&1 \
    || fail "mobrex-map.exe render --numbers: $(cat "$work/render.txt")"
[ "$(head -c 8 numbers.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "render --numbers wrote no PNG"
run mobrex-map.exe render 'sample\Race1.Map' --scale 2 -o plain.png >"$work/render.txt" 2>&1 \
    || fail "mobrex-map.exe render: $(cat "$work/render.txt")"
python3 "$checks/digitboxes.py" plain.png numbers.png 40 --expect "$checks/race1-digits.txt" >"$work/digits.txt" \
    || fail "render --numbers drew other digits than on Linux: $(cat "$work/digits.txt")"

# The editor: its version and a bad option on redirected streams...
editor_version="$(run mobrex.exe --version 2>&1 | tr -d '\r')"
grep -q '^mobrex [0-9]' <<<"$editor_version" || fail "mobrex.exe --version printed: $editor_version"
status=0
run mobrex.exe --no-such-option >"$work/bad.txt" 2>"$work/bad-err.txt" || status=$?
[ "$status" = 2 ] && grep -q 'no-such-option' "$work/bad-err.txt" \
    || fail "mobrex.exe --no-such-option: status $status, said: $(cat "$work/bad.txt" "$work/bad-err.txt")"
# With no stream at all the error goes into a message box; Wine always
# hands the program some standard handle (a redirection to /dev/null is a
# stream like any other), so that case is not checked here.
wineserver -k 2>/dev/null || true

# The editor has no way to end by itself: alive after some seconds, with
# no word from Qt about a missing plugin, counts as started.
QT_QPA_PLATFORM=offscreen wine mobrex.exe 'sample\Race2.Map' >"$work/editor.txt" 2>&1 &
editor=$!
sleep 15
if ! kill -0 "$editor" 2>/dev/null; then
    wait "$editor" || true
    fail "mobrex.exe ended at once: $(cat "$work/editor.txt")"
fi
wineserver -k 2>/dev/null || kill "$editor" 2>/dev/null || true
wait "$editor" 2>/dev/null || true
if grep -qi 'plugin' "$work/editor.txt"; then
    fail "mobrex.exe: $(cat "$work/editor.txt")"
fi
echo "zip check: $(basename "$zip") unzipped and both programs started from it"
