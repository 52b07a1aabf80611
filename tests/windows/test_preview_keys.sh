#!/usr/bin/env bash
# The tools' zip's ledge-preview.exe under Wine, on its level as a level
# maker starts it from the zip's folder, takes its keys every time: a click
# into its window, then Esc ends it with status 0, in each of three starts.
. "$(dirname "$0")/common.sh" "$@"

TOOLS_ZIP=$LEDGE_SOURCE_DIR/dist/ledge-tools-windows-x86_64.zip
[ -f "$TOOLS_ZIP" ] || fail "$TOOLS_ZIP: no Windows build (make windows)"
unzip -q "$TOOLS_ZIP" -d "$WORK" || fail "cannot unpack $TOOLS_ZIP"

for start in 1 2 3; do
   wineserver -w
   (cd "$WORK/ledge-tools" && exec wine ledge-preview.exe 'level\level1.tmx' >"$WORK/game.out" \
      2>"$WORK/game.err") &
   GAME_PID=$!
   await_named '^ledge-preview$' 20 >/dev/null || fail "start $start: no preview window appeared"
   await_picture "preview$start" >/dev/null
   focus_game
   quit_game
   [ "$GAME_STATUS" = 0 ] || fail "start $start: Esc ended the preview with status $GAME_STATUS, expected 0"
done
echo "windows preview: Esc reached it in 3 of 3 starts"
