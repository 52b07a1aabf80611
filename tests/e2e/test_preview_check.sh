#!/usr/bin/env bash
# ledge-preview's clear check on a copy of assets/: after the first load its
# line above the bottom of the screen follows the search and its verdict
# comes once on stdout, "can be finished" for the built-in level; a save
# that walls off the start room in the collision layer is checked again and
# "cannot be finished"; after a broken save the last good level is checked.
# The whole level's search takes long on a busy machine: the script's own
# time limit is the only one, every wait polls stdout.
export LEDGE_E2E_SECONDS=${LEDGE_E2E_SECONDS:-240}
. "$(dirname "$0")/common.sh" "$@"

PREVIEW=${LEDGE_BINARY_DIR:?}/tools/preview/ledge-preview
cp -r "${LEDGE_SOURCE_DIR:?}/assets" "$WORK/assets"
MAP="$WORK/assets/level1.tmx"
STRIP='99 0 0'   # the message lines' strip, makecol(96, 0, 0) through 16 bits
FINISHED='^ledge-preview: can be finished: [0-9]+ ticks \([0-9]+\.[0-9] s of play\)$'
WALLED='^ledge-preview: cannot be finished: nearest point [0-9]+\.[0-9] Tiled pixels from the goal; the nearest point reached, Tiled \('

# await_count PATTERN COUNT: poll stdout until COUNT lines match.
await_count() {
   while [ "$(grep -cE "$1" "$WORK/game.out")" -lt "$2" ]; do
      kill -0 "$GAME_PID" 2>/dev/null || fail "the preview ended before a line matching '$1': $(cat "$WORK/game.out")"
      sleep 0.2
   done
}

# wall_off: save the map with the collision layer's column 14 solid from the
# map's top down to the floor of the start room (row 8), as an editor saves:
# a new file put in place of the old one. Nothing passes above the map's top,
# so the rest of the level, the goal with it, is out of reach.
wall_off() {
   awk '
   /<layer / { inside = index($0, "name=\"collision\"") > 0; row = -1 }
   inside && /<data / { row = 0; print; next }
   inside && /<\/data>/ { inside = 0 }
   inside && row >= 0 {
      if (row < 8) {
         n = split($0, cells, ","); cells[15] = 258
         line = cells[1]; for (i = 2; i <= n; i++) line = line "," cells[i]; $0 = line
      }
      row++
   }
   { print }' "$MAP" >"$MAP.new"
   mv "$MAP.new" "$MAP"
}

(cd "$WORK" && exec "$PREVIEW" "$MAP" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
await_window
await_count '^ledge-preview: started: ' 1
await_picture start >/dev/null
# The line stands above the lowest one, which stays free for the notices and
# the reachable area's line.
near "$(pixel "$(shot checking)" 636 458)" "$STRIP" || fail "no clear check line above the bottom line"
near "$(pixel "$(shot checking)" 636 470)" "$STRIP" && fail "the clear check line took the lowest line"
await_count "$FINISHED" 1
near "$(pixel "$(shot finished)" 636 458)" "$STRIP" || fail "the clear check line went with its verdict"

wall_off
await_count '^ledge-preview: reloaded: ' 1
await_count "$WALLED" 1
near "$(pixel "$(shot walled)" 636 458)" "$STRIP" || fail "no clear check line after the reload"

# A broken save keeps the walled level, which is checked once more.
head -c 400 "$MAP" >"$MAP.new" && mv "$MAP.new" "$MAP"
await_count '^ledge-preview: kept the last good level: ' 1
await_count "$WALLED" 2

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the preview with status $GAME_STATUS"
[ "$(grep -E '^ledge-preview: (can|cannot) (be finished|tell): ' "$WORK/game.out" | grep -cvE ': looking for (the nearest point|fewer)$')" = 3 ] ||
   fail "not one verdict a load: $(cat "$WORK/game.out")"
others=$(grep -v "^ledge-preview: $MAP: " "$WORK/game.err" || true)
[ -z "$others" ] || fail "stderr holds more than the broken save's fault: $others"
echo "preview check: ok"
