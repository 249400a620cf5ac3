#!/usr/bin/env bash
# Unzips the portable zip into an empty folder and starts both programs from
# there under Wine, with nothing else to find their DLLs: mobrex-map.exe
# prints its version and checks the sample folder, and the editor opens a
# sample map on the offscreen platform and keeps running until stopped.
# Also checks that every DLL that a program or plugin in the zip imports is
# either in the zip or part of Windows. Usage: zip_check.sh ZIP
set -euo pipefail
zip="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset WINEPATH QT_PLUGIN_PATH
fail() { echo "zip check: $*" >&2; exit 1; }

unzip -q "$zip" -d "$work"
root="$(echo "$work"/mobrex-*-windows-x64)"
[ -d "$root" ] || fail "the zip holds no mobrex-*-windows-x64 folder"
for f in mobrex.exe mobrex-map.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
         styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
         QT-LICENSE.txt README.txt sample/tilelist.txt sample/Race2.Map; do
    [ -f "$root/$f" ] || fail "$f is missing"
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
cd "$root"
version="$(timeout 120 wine mobrex-map.exe --version 2>&1 | tr -d '\r')"
grep -q '^mobrex-map [0-9]' <<<"$version" || fail "mobrex-map.exe --version printed: $version"
timeout 120 wine mobrex-map.exe check sample >"$work/check.txt" 2>&1 || fail "mobrex-map.exe check sample: $(cat "$work/check.txt")"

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
