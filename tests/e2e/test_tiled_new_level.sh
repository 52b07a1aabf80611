#!/usr/bin/env bash
# A new level from ledge-levelgen --new, with a section placed from the
# project's template as Tiled places one, opened in Debian's Tiled with
# assets/ledge.tiled-project and saved there: Tiled keeps the section's
# properties typed by the project's enums (it drops a type it does not know)
# and the instance a template's, and what it saved builds without a warning,
# can be finished, and its section holds.
. "$(dirname "$0")/common.sh" "$@"

command -v tiled >/dev/null || fail "tiled is not installed (tools/setup-deps.sh installs it)"
ASSET=${LEDGE_BINARY_DIR:?}/tools/asset/ledge-asset

TREE="$WORK/tree"
mkdir -p "$TREE"
cp -r "${LEDGE_SOURCE_DIR:?}/assets" "$TREE/assets"
MAP="$TREE/assets/first.tmx"
"$LEDGE_BINARY_DIR/tools/level/ledge-levelgen" --new "$MAP" >/dev/null || fail "ledge-levelgen --new failed"
# The Insert Template tool's instance: only its place and what it changes.
sed -i 's|^ </objectgroup>|  <object id="9" template="templates/section.tx" name="run-up" x="0" y="0"/>\n&|' "$MAP"
grep -q 'template="templates/section.tx"' "$MAP" || fail "the template instance was not added"

private_tiled_home
tiled_session "$TREE/assets" first.tmx

tiled >"$WORK/tiled.out" 2>&1 &
GAME_PID=$!

editor=""
for i in $(seq 300); do
   editor=$(xdotool search --onlyvisible --name 'first\.tmx' 2>/dev/null | head -1) || true
   [ -n "$editor" ] && break
   sleep 0.1
done
[ -n "$editor" ] || fail "Tiled did not open the new level: $(cat "$WORK/tiled.out")"
xdotool windowfocus --sync "$editor"
xdotool key ctrl+s
for i in $(seq 100); do
   grep -q 'tiledversion="1\.8' "$MAP" && break
   sleep 0.1
done
grep -q 'tiledversion="1\.8' "$MAP" || fail "Tiled did not save the level"
stop_game

grep -q '<property name="needs" propertytype="move" value="walljump"/>' "$MAP" ||
   fail "Tiled did not keep needs typed by the project's enum move: $(grep -A3 '<properties>' "$MAP")"
grep -q '<property name="exit" propertytype="edge" value="top"/>' "$MAP" ||
   fail "Tiled did not keep exit typed by the project's enum edge"
grep -q '<object id="9" template="templates/section.tx" name="run-up" x="0" y="0"/>' "$MAP" ||
   fail "Tiled did not keep the template instance as it was: $(grep 'id="9"' "$MAP")"

"$ASSET" build "$TREE/assets" "$WORK/data" --map "$MAP" >"$WORK/build.out" 2>"$WORK/build.err" ||
   fail "the saved level does not build: $(cat "$WORK/build.err")"
[ ! -s "$WORK/build.err" ] || fail "the saved level builds with warnings: $(cat "$WORK/build.err")"
"$ASSET" reach "$MAP" --jobs 2 >"$WORK/reach.out" 2>&1 || fail "the saved level cannot be finished: $(cat "$WORK/reach.out")"
"$ASSET" reach "$MAP" --sections --jobs 2 >"$WORK/sections.out" 2>&1 ||
   fail "a section of the saved level fails: $(cat "$WORK/sections.out")"
grep -q '^section "wall-jump shaft" needs walljump: holds' "$WORK/sections.out" ||
   fail "the section does not hold: $(cat "$WORK/sections.out")"
echo "tiled new level: ok"
