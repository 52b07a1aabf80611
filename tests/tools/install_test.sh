#!/bin/sh
# cmake --install: the launcher, the converter, the preview and ledge-replay
# in PREFIX/bin, and the installed converter finds the installed data good;
# beside the data a copy of assets/, which the installed preview opens when
# named no map.
set -eu
build=$1
prefix=$2
source=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/ledge"
test -x "$prefix/bin/ledge-asset"
"$prefix/bin/ledge-preview" --help | grep -q "^usage: ledge-preview"
"$prefix/bin/ledge-replay" --help | grep -q "^usage: ledge-replay \[--watch\] MAP|DATA REPLAY OUTDIR"
"$prefix/bin/ledge-asset" help check | grep -q "^usage: ledge-asset check DIR"
"$prefix/bin/ledge-asset" check "$prefix/share/ledge/data" | grep -q ": ok$"
diff -r -x '*.tiled-project' "$source/assets" "$prefix/share/ledge/assets"
"$prefix/bin/ledge-preview" --help | grep -q "^  MAP  *default: $prefix/share/ledge/assets/level1.tmx$"

# Started from elsewhere, with a fault put in the installed copy, the preview
# names that copy's file: it converted the installed sources.
elsewhere="$prefix/elsewhere"
mkdir -p "$elsewhere"
printf 'not a picture' >"$prefix/share/ledge/assets/tiles.png"
status=0
(cd "$elsewhere" && "$prefix/bin/ledge-preview") 2>"$prefix/preview.err" >/dev/null || status=$?
test "$status" = 1
grep -q "^ledge-preview: $prefix/share/ledge/assets/tiles.png: " "$prefix/preview.err"
