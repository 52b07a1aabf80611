#!/bin/sh
# cmake --install: the launcher, the converter, the preview and ledge-replay
# in PREFIX/bin, and the installed converter finds the installed data good;
# beside the data a copy of assets/, which the installed preview opens when
# named no map. The launcher refuses a folder it cannot play.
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

# The launcher plays a folder that holds data/ (a packed level unzipped);
# any other is refused with one line naming it, status 1.
while IFS='|' read -r dir fault; do
   status=0
   "$prefix/bin/ledge" "$dir" 2>"$prefix/launcher.err" >/dev/null || status=$?
   test "$status" = 1
   test "$(wc -l <"$prefix/launcher.err")" = 1
   grep -q "^ledge: $dir: $fault" "$prefix/launcher.err"
done <<CASES
$prefix/elsewhere|holds no data/ folder
$prefix/no such folder|no such folder
$prefix/share/ledge/data/levels/level1.map|not a folder
CASES
status=0
"$prefix/bin/ledge" a b 2>/dev/null || status=$?
test "$status" = 2
"$prefix/bin/ledge" --help | grep -q "^usage: ledge \[DIR\]"
"$prefix/bin/ledge-asset" help pack | grep -q "^usage: ledge-asset pack MAP ZIP"
