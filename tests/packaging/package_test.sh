#!/usr/bin/env bash
# Installs the build into a staging folder and checks the files a desktop
# reads: the desktop entry and the AppStream data validate, and the MIME
# database built from the staging copy maps race maps to their type. Then
# builds the Debian package and checks its file list and its computed
# dependencies.
set -euo pipefail
build="$1"
source_dir="$2"
cmake="${3:-cmake}"
cpack="${4:-cpack}"

id=io.github.mobrex.Mobrex
type=application/x-vezzo-race-map

missing=()
for tool in desktop-file-validate appstreamcli update-mime-database gio dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" > /dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]} (./build.sh test installs them)"
    # CI must run every check.
    if [ -n "${CI:-}" ]; then exit 1; fi
    exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Runs a check that must pass and say nothing but its verdict.
quiet() {
    local out
    out="$("$@" 2>&1)" || fail "$* failed:"$'\n'"$out"
    if grep -qiE "warning|error|hint" <<< "$out"; then fail "$* complains:"$'\n'"$out"; fi
}

files=(bin/mobrex
       bin/mobrex-map
       share/applications/$id.desktop
       share/metainfo/$id.metainfo.xml
       share/mime/packages/$id.xml
       share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 22 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

# --- cmake --install into a staging folder -------------------------------
stage="$work/stage"
"$cmake" --install "$build" --prefix "$stage" > "$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
for f in "${files[@]}"; do
    [ -s "$stage/$f" ] || fail "cmake --install did not put $f in place"
done
[ -x "$stage/bin/mobrex" ] || fail "bin/mobrex is not executable"
[ -x "$stage/bin/mobrex-map" ] || fail "bin/mobrex-map is not executable"

quiet desktop-file-validate "$stage/share/applications/$id.desktop"
quiet appstreamcli validate --no-net "$stage/share/metainfo/$id.metainfo.xml"
grep -qx "Exec=mobrex %f" "$stage/share/applications/$id.desktop" || fail "the desktop entry does not pass the map to mobrex"
grep -qx "MimeType=$type;" "$stage/share/applications/$id.desktop" || fail "the desktop entry does not offer the editor for $type"

update-mime-database "$stage/share/mime" > "$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
mkdir "$work/maps"
for name in RACE3.MAP Race3.Map race12.map Track3.Map Race3.Map.bak; do
    cp "$source_dir/sample/Race3.Map" "$work/maps/$name"
    # Only the staging folder's MIME database, not the user's.
    got="$(XDG_DATA_HOME="$work/nohome" XDG_DATA_DIRS="$stage/share" gio info -a standard::content-type "$work/maps/$name" |
           sed -n 's/^ *standard::content-type: //p')"
    case "$name" in
        Track3.Map|Race3.Map.bak) [ "$got" != "$type" ] || fail "$name is taken for a race map" ;;
        *) [ "$got" = "$type" ] || fail "$name is $got, not $type" ;;
    esac
done

# --- the Debian package ----------------------------------------------------
(cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package") > "$work/cpack.log" 2>&1 ||
    fail "cpack -G DEB: $(cat "$work/cpack.log")"
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb="${debs[0]}"

listing="$(dpkg-deb -c "$deb" | awk '{ print $6 }')"
for f in "${files[@]}"; do
    grep -qxF "./usr/$f" <<< "$listing" || fail "the package lacks /usr/$f"
done
# Nothing else: no test program, no library, no header.
stray="$(grep -v '/$' <<< "$listing" |
         grep -vE '^\./usr/(bin/|share/(applications|metainfo|mime/packages|icons/hicolor)/)' || true)"
[ -z "$stray" ] || fail "the package holds files it should not:"$'\n'"$stray"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libqt6core6 libqt6widgets6; do
    grep -q "\b$lib\b" <<< "$depends" || fail "Depends lacks $lib, which dpkg-shlibdeps finds: $depends"
done

echo "installed files validate; $(basename "$deb") lists $(grep -vc '/$' <<< "$listing") files; Depends: $depends"
