#!/usr/bin/env bash
# A level of a level maker's own, packed by `ledge-asset pack` (which finds
# the Windows game of this build tree) and unzipped as a friend would: under
# Wine its ledge.exe shows that level, and so does the installed launcher's
# `ledge DIR` on Linux. Each shows a frame of the Linux ledge-replay of the
# level standing still from the start, pixel for pixel at 16 bits: the first
# frames as the game draws them, wherever its screen is looked at.
LEDGE_E2E_SECONDS=${LEDGE_E2E_SECONDS:-240}   # a build, a pack and two games under Wine
. "$(dirname "$0")/common.sh" "$@"

ASSET=$LEDGE_BINARY_DIR/tools/asset/ledge-asset
LINUX_REPLAY=$LEDGE_BINARY_DIR/tools/level/ledge-replay

# ---------------------------------------------------------------------------
# The level: the built-in art and a map of 30 x 15 cells unlike the built-in
# level's start, a grass floor under row 7, a stone pillar right of the
# start and a sign left of it.
# ---------------------------------------------------------------------------
SOURCES=$WORK/ridge
mkdir -p "$SOURCES"
for art in tiles.png tiles.tsx collision.png collision.tsx background.png tovarick; do
   cp -r "$LEDGE_SOURCE_DIR/assets/$art" "$SOURCES/"
done
# cell X Y LAYER: the cell's GID (tiles.tsx from 1, collision.tsx from 257).
cell() {
   local x=$1 y=$2
   case $3 in
      back)
         if [ "$y" -eq 8 ]; then echo 31                                # grass over earth: tile 30
         elif [ "$y" -gt 8 ]; then echo 32                              # earth: tile 31
         elif [ "$x" -eq 14 ] && [ "$y" -eq 4 ]; then echo 37           # the pillar's top: stone, tile 36
         elif [ "$x" -eq 14 ] && [ "$y" -gt 4 ]; then echo 38           # its shaft: tile 37
         elif [ "$x" -eq 6 ] && [ "$y" -eq 7 ]; then echo 87            # the sign: tile 86
         else echo 0; fi ;;
      collision)
         if [ "$y" -ge 8 ] || { [ "$x" -eq 14 ] && [ "$y" -ge 4 ]; }; then echo 258; else echo 0; fi ;;
      front) echo 0 ;;
   esac
}
layer() {
   local id=$1 name=$2 x y row
   echo " <layer id=\"$id\" name=\"$name\" width=\"30\" height=\"15\">"
   echo "  <data encoding=\"csv\">"
   for y in $(seq 0 14); do
      row=""
      for x in $(seq 0 29); do row="$row$(cell "$x" "$y" "$name"),"; done
      [ "$y" -eq 14 ] && row=${row%,}
      echo "$row"
   done
   echo "  </data>"
   echo " </layer>"
}
{
   echo '<?xml version="1.0" encoding="UTF-8"?>'
   echo '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="30" height="15" tilewidth="16" tileheight="16" infinite="0" nextlayerid="5" nextobjectid="2">'
   echo ' <tileset firstgid="1" source="tiles.tsx"/>'
   echo ' <tileset firstgid="257" source="collision.tsx"/>'
   layer 1 back
   layer 2 collision
   layer 3 front
   echo ' <objectgroup id="4" name="objects">'
   echo '  <object id="1" name="start" x="160" y="120"><point/></object>'
   echo ' </objectgroup>'
   echo '</map>'
} >"$SOURCES/ridge.tmx"

# ---------------------------------------------------------------------------
# Packed and unzipped.
# ---------------------------------------------------------------------------
"$ASSET" pack "$SOURCES/ridge.tmx" "$WORK/shared/ridge.zip" >"$WORK/pack.out" 2>"$WORK/pack.err" ||
   fail "ledge-asset pack failed: $(cat "$WORK/pack.err")"
[ ! -s "$WORK/pack.err" ] || fail "ledge-asset pack warned: $(cat "$WORK/pack.err")"
grep -qF "(from $LEDGE_BINARY_DIR/windows/cross/ledge.exe)" "$WORK/pack.out" ||
   fail "pack did not take the build tree's Windows game: $(cat "$WORK/pack.out")"
unzip -q "$WORK/shared/ridge.zip" -d "$WORK/friend" || fail "cannot unpack the packed level"
[ "$(ls "$WORK/friend")" = ridge ] || fail "the zip's top folders are $(ls "$WORK/friend"), not ridge alone"
PLAYED=$WORK/friend/ridge
for file in ledge.exe README.txt data/levels/level1.map; do
   [ -f "$PLAYED/$file" ] || fail "the packed level holds no $file"
done

# ---------------------------------------------------------------------------
# The Linux ledge-replay of the level, standing still for two seconds, one
# section a tick so that each tick's frame is pictured; each frame kept as
# the sum of its 16-bit pixels.
# ---------------------------------------------------------------------------
for tick in $(seq 0 119); do printf '# section: tick %03d\n-\n' "$tick"; done >"$WORK/still.replay"
"$LINUX_REPLAY" "$SOURCES/ridge.tmx" "$WORK/still.replay" "$WORK/frames" >"$WORK/replay.out" 2>&1 ||
   fail "ledge-replay failed: $(cat "$WORK/replay.out")"
sum_565() { as_565 "$1" | md5sum | cut -d' ' -f1; }
for picture in "$WORK"/frames/*.bmp; do
   convert "$picture" -depth 8 "$picture.ppm" || fail "cannot read $picture"
   sum_565 "$picture.ppm"
done | sort -u >"$WORK/frames.sums"
[ "$(wc -l <"$WORK/frames.sums")" -gt 1 ] || fail "the replay's frames are all alike: $(cat "$WORK/replay.out")"

# await_frame NAME: screenshots until one shows a frame of the replay; fails
# after 100 of them, naming how many pixels the last one differs in from
# the replay's last frame.
await_frame() {
   local i current
   for i in $(seq 100); do
      current=$(shot "$1")
      grep -qx "$(sum_565 "$current")" "$WORK/frames.sums" && return 0
      sleep 0.1
   done
   fail "$1 shows no frame of the Linux replay of the level: the last screenshot differs from its" \
      "last frame in $(differing "$current" "$WORK/frames/end.bmp.ppm") pixels"
}

# ---------------------------------------------------------------------------
# Under Wine, as a double-click in the unzipped folder starts it.
# ---------------------------------------------------------------------------
start_windows_game "$PLAYED"
await_picture windows >/dev/null
focus_game
await_frame windows
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the Windows game with status $GAME_STATUS, expected 0"
echo "windows: the packed level shows as on Linux"

# ---------------------------------------------------------------------------
# On Linux, through the installed launcher, which the installed converter
# sits beside: its own pack takes the installed copy of the Windows game.
# ---------------------------------------------------------------------------
cmake --install "$LEDGE_BINARY_DIR" --prefix "$WORK/prefix" >"$WORK/install.out" ||
   fail "cmake --install failed: $(cat "$WORK/install.out")"
"$WORK/prefix/bin/ledge-asset" pack "$SOURCES/ridge.tmx" "$WORK/again.zip" >"$WORK/pack.out" 2>&1 ||
   fail "the installed ledge-asset pack failed: $(cat "$WORK/pack.out")"
grep -qF "(from $WORK/prefix/share/ledge/windows/ledge.exe)" "$WORK/pack.out" ||
   fail "the installed pack did not take the installed Windows game: $(cat "$WORK/pack.out")"
(cd "$WORK" && exec "$WORK/prefix/bin/ledge" "$PLAYED" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
await_window
await_frame linux
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the Linux game with status $GAME_STATUS, expected 0"
echo "packed level: ok (under Wine and with ledge DIR, a frame of ledge-replay's)"
