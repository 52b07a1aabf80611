#!/usr/bin/env bash
# Debian's Tiled opens assets/ledge.tiled-project with the level, as a level
# maker left them, and its F5 command "Preview in ledge" saves the map and
# starts ledge-preview on it, which shows the level Tiled saved.
. "$(dirname "$0")/common.sh" "$@"

command -v tiled >/dev/null || fail "tiled is not installed (tools/setup-deps.sh installs it)"

# A copy of the tree as the project expects it: assets/ beside build/.
TREE="$WORK/tree"
mkdir -p "$TREE/build/tools/preview"
cp -r "${LEDGE_SOURCE_DIR:?}/assets" "$TREE/assets"
ln -s "${LEDGE_BINARY_DIR:?}/tools/preview/ledge-preview" "$TREE/build/tools/preview/ledge-preview"

# Tiled's settings of its own, naming the last session: this project with
# the level open.
private_tiled_home
tiled_session "$TREE/assets" level1.tmx

tiled >"$WORK/tiled.out" 2>&1 &
GAME_PID=$!

editor=$(await_named 'level1\.tmx' 30) || fail "Tiled did not open the level: $(cat "$WORK/tiled.out")"
xdotool windowfocus --sync "$editor"
xdotool key F5
await_named '^ledge-preview$' 10 >/dev/null || fail "F5 in Tiled started no preview window"

window=$(await_named '^ledge-preview$' 1)
preview=$(pgrep -f -- "ledge-preview $TREE/assets/level1.tmx" | head -1) || true
[ -n "$preview" ] || fail "no ledge-preview process on the map"
trap 'kill "$preview" 2>/dev/null || true; finish' EXIT   # Tiled started it, so it is stopped by hand
[ "$(readlink "/proc/$preview/cwd")" = "$TREE" ] || fail "the preview runs in $(readlink "/proc/$preview/cwd"), not the top of the tree"
grep -q 'tiledversion="1\.8' "$TREE/assets/level1.tmx" || fail "the command did not save the map first"

xdotool windowfocus --sync "$window"
await_picture preview >/dev/null
hold Escape 0.2
for i in $(seq 50); do
   kill -0 "$preview" 2>/dev/null || break
   sleep 0.1
done
kill -0 "$preview" 2>/dev/null && fail "Esc did not end the preview"
echo "tiled command: ok"
