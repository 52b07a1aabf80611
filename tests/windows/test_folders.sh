#!/usr/bin/env bash
# Folders of any name on Windows: in José, Jösé niveaux and レベル (outside
# every ANSI code page) the Windows tools build, check, search, replay and
# pack the built-in level, with the paths given as Windows names them, and
# their results are the Linux build's; the game plays from such a folder.
# Started where it finds no data, the game's fault line names the folder as
# Windows writes it (one backslash, its letters as they are) on stderr and
# in its message box, and says how a Windows player starts it.
# Three folders of every tool under Wine: minutes on a machine of two cores.
LEDGE_E2E_SECONDS=${LEDGE_E2E_SECONDS:-280}
. "$(dirname "$0")/common.sh" "$@"

CROSS=$WINDOWS/cross
ASSET=$CROSS/tools/asset/ledge-asset.exe
REPLAY=$CROSS/tools/level/ledge-replay.exe
LINUX_REPLAY=$LEDGE_BINARY_DIR/tools/level/ledge-replay
MOVES=$LEDGE_SOURCE_DIR/tests/level/level1.replay

# The Linux replay's end and pictures, to hold each folder's against.
"$LINUX_REPLAY" "$BUILT_DATA" "$MOVES" "$WORK/linux" >"$WORK/linux.out" 2>&1 ||
   fail "the Linux ledge-replay failed: $(cat "$WORK/linux.out")"
linux_end=$(grep '^ended:' "$WORK/linux.out")

# run NAME PROGRAM ARGUMENT...: the program under Wine from $WORK, its
# output in $WORK/NAME.out without the carriage returns; its status.
run() {
   local name=$1 status=0
   shift
   (cd "$WORK" && wine "$@") >"$WORK/$name.raw" 2>&1 || status=$?
   tr -d '\r' <"$WORK/$name.raw" >"$WORK/$name.out"
   return "$status"
}

for folder in "José" "Jösé niveaux" "レベル"; do
   top=$WORK/$folder
   mkdir -p "$top"
   cp -r "$LEDGE_SOURCE_DIR/assets" "$top/sources"
   win=$(winepath -w "$top")   # as Windows names it: Z:\...\folder

   run build "$ASSET" build "$win\\sources" "$win\\data" || fail "$folder: build: $(cat "$WORK/build.out")"
   diff -r "$BUILT_DATA" "$top/data" >/dev/null || fail "$folder: build wrote other data than the Linux build"
   run check "$ASSET" check "$folder\\data" || fail "$folder: check: $(cat "$WORK/check.out")"
   run reach "$ASSET" reach "$folder\\sources\\level1.tmx" --goal 480,0,200,400 \
      --replay "$folder\\found.replay" --picture "$folder\\reach.png" ||
      fail "$folder: reach: $(cat "$WORK/reach.out")"
   [ -s "$top/found.replay" ] && [ -s "$top/reach.png" ] || fail "$folder: reach wrote no replay or picture"

   run replay "$REPLAY" "$folder\\data" "$MOVES" "$folder\\shots $folder" ||
      fail "$folder: replay: $(cat "$WORK/replay.out")"
   [ "$(grep '^ended:' "$WORK/replay.out")" = "$linux_end" ] ||
      fail "$folder: the replay $(grep '^ended:' "$WORK/replay.out"), on Linux $linux_end"
   for picture in "$WORK"/linux/*.bmp; do
      cmp -s "$picture" "$top/shots $folder/$(basename "$picture")" ||
         fail "$folder: the picture $(basename "$picture") is not the Linux build's"
   done
   grep -qF "$folder\\shots $folder/end.bmp" "$WORK/replay.out" ||
      fail "$folder: the replay does not name its pictures as they are: $(cat "$WORK/replay.out")"

   cp "$CROSS/ledge.exe" "$top/"
   run pack "$ASSET" pack "$win\\sources\\level1.tmx" "$win\\level.zip" --game "$folder\\ledge.exe" || fail "$folder: pack: $(cat "$WORK/pack.out")"
   unzip -l "$top/level.zip" | grep 'level1/data/levels/level1.map' >/dev/null || fail "$folder: the packed zip holds no map"
done
echo "tools: build, check, reach, replay and pack in every folder"

# The game from the last folder, unpacked there as a player would.
unzip -q "$WINDOWS_ZIP" -d "$WORK/レベル/game"
start_windows_game "$WORK/レベル/game/ledge"
await_picture game >/dev/null
focus_game
quit_game
[ "$GAME_STATUS" = 0 ] || fail "the game in レベル: status $GAME_STATUS, expected 0"

# No data beside the game: the line names the folder as Windows does.
mkdir -p "$WORK/Jösé niveaux/empty"
cp "$WORK/レベル/game/ledge/ledge.exe" "$WORK/Jösé niveaux/empty/"
start_windows_game "$WORK/Jösé niveaux/empty"
box=$(message_box)
[ -n "$box" ] || { await_exit; fail "no data: no message box (status $GAME_STATUS)"; }
dismiss "$box"
await_exit
[ "$GAME_STATUS" = 1 ] || fail "no data: status $GAME_STATUS, expected 1"
here=$(winepath -w "$WORK/Jösé niveaux/empty")
expected="ledge: ./data/levels/level0.pcx: cannot open: there is no ./data/ in $here; the game reads its data"
got=$(tr -d '\r' <"$WORK/game.err")
case "$got" in
   "$expected"*"start ledge.exe from its own folder"*) ;;
   *) fail "no data: stderr is '$got', expected '$expected ... start ledge.exe from its own folder ...'" ;;
esac
echo "windows folders: ok"
