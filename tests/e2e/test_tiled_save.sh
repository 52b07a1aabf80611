#!/usr/bin/env bash
# Debian's Tiled opens the built-in level and its picture tileset and saves
# each unchanged (Ctrl+S), in its own version header and order: what it
# writes means what assets/ holds, as the content tests compare the files,
# and converts to the same level; one cell changed in its save is named.
. "$(dirname "$0")/common.sh" "$@"

command -v tiled >/dev/null || fail "tiled is not installed (tools/setup-deps.sh installs it)"
SAME=${LEDGE_BINARY_DIR:?}/tests/e2e/same_meaning
ASSET=$LEDGE_BINARY_DIR/tools/asset/ledge-asset
cp -r "${LEDGE_SOURCE_DIR:?}/assets" "$WORK/assets"
private_tiled_home

# save_in_tiled FILE: open assets/FILE in a Tiled of its own (a Tiled
# already running elsewhere would otherwise be handed the file), press
# Ctrl+S until the file is written anew, then stop that Tiled.
save_in_tiled() {
   local file=$WORK/assets/$1 editor i
   touch -d '1 minute ago' "$file"
   touch "$WORK/before-save"
   tiled --new-instance "$file" >"$WORK/tiled.out" 2>&1 &
   GAME_PID=$!
   editor=$(await_named "$1" 30) || fail "Tiled did not open $1: $(cat "$WORK/tiled.out")"
   for i in $(seq 10); do
      xdotool windowfocus --sync "$editor"
      xdotool key ctrl+s
      sleep 1
      [ "$file" -nt "$WORK/before-save" ] && break
   done
   [ "$file" -nt "$WORK/before-save" ] || fail "Ctrl+S in Tiled did not save $1"
   stop_game
}

for file in level1.tmx tiles.tsx; do
   save_in_tiled "$file"
   cmp -s "$LEDGE_SOURCE_DIR/assets/$file" "$WORK/assets/$file" &&
      fail "Tiled saved $file byte for byte as it was: the test shows nothing"
   difference=$("$SAME" "$LEDGE_SOURCE_DIR/assets/$file" "$WORK/assets/$file") ||
      fail "Tiled's save of $file is taken for a change: $difference"
done
"$ASSET" tmx2map "$WORK/assets/level1.tmx" "$WORK/saved.map" >/dev/null || fail "Tiled's save does not convert"
cmp -s "$WORK/saved.map" "$BUILT_DATA/levels/level1.map" || fail "Tiled's save converts to another level"
echo "ok: Tiled's saves of level1.tmx and tiles.tsx mean what assets/ holds"

# One cell of the back layer changed in Tiled's save: the first cell of its
# ninth row, the first number on the ninth line after the layer's data.
awk '/<layer / { layer++ } /<data / { data = NR }
     layer == 1 && data && NR == data + 9 { split($0, cells, ","); old = cells[1]; sub(/^[0-9]+/, old == 1 ? 2 : 1) }
     { print }' "$WORK/assets/level1.tmx" >"$WORK/changed.tmx"
difference=$("$SAME" "$LEDGE_SOURCE_DIR/assets/level1.tmx" "$WORK/changed.tmx") &&
   fail "a changed cell is taken for the same level"
[[ $difference =~ ^map\ \>\ layer\ id=\"1\"\ name=\"back\":\ cell\ \(0,\ 8\)\ is\ [0-9]+,\ should\ be\ [0-9]+$ ]] ||
   fail "the changed cell is not named: $difference"
echo "ok: a changed cell is named: $difference"
