#!/usr/bin/env bash
# ledge-preview on a copy of assets/: bad sources at start-up end it with one
# line a fault and status 1; once it runs, a saved change to a back-layer cell near
# the player shows within two seconds with the player where it was, a broken
# save shows its fault over the still running level, a good save clears it,
# the keys it records play back in ledge-replay, and A shows where the
# player can go. Its state lines go to stdout and its faults alone to
# stderr, which Tiled lists as errors; a long fault wraps onto more lines.
# A start object moved off the game's start is warned of on stdout at
# start-up and at each reload.
. "$(dirname "$0")/common.sh" "$@"

PREVIEW=${LEDGE_BINARY_DIR:?}/tools/preview/ledge-preview
SOURCES=${LEDGE_SOURCE_DIR:?}/assets
cp -r "$SOURCES" "$WORK/assets"
MAP="$WORK/assets/level1.tmx"
FAULT_STRIP='99 0 0'   # the fault line's strip, makecol(96, 0, 0) through 16 bits

# CSV_AWK: the cells of one tile layer of a TMX whose CSV rows stand one a
# line; prints the value at (col, row), or with value set rewrites the file.
CSV_AWK='
/<layer / { inside = index($0, "name=\"" layer "\"") > 0; row = -1 }
inside && /<data / { row = 0; if (value != "") print; next }
inside && /<\/data>/ { inside = 0 }
inside && row >= 0 {
   if (row == r) {
      n = split($0, cells, ",")
      if (value == "") { print cells[c + 1] + 0; found = 1 }
      else { cells[c + 1] = value; line = cells[1]; for (i = 2; i <= n; i++) line = line "," cells[i]; $0 = line }
   }
   row++
}
value != "" { print }
'

# cell LAYER COL ROW: the value of a cell of the map's layer.
cell() {
   awk -v layer="$1" -v c="$2" -v r="$3" -v value="" "$CSV_AWK" "$MAP"
}

# set_cell LAYER COL ROW VALUE: save the map with that cell changed, as an
# editor does: a new file put in place of the old one.
set_cell() {
   awk -v layer="$1" -v c="$2" -v r="$3" -v value="$4" "$CSV_AWK" "$MAP" >"$MAP.new"
   mv "$MAP.new" "$MAP"
}

# state FIELD: that field of the last state line on stdout: "action", the
# feet's world "x" and "y", the "camera" as X,Y in world pixels.
STATE_SED='s/^[^:]*: [a-z ]*: ([a-z]+), feet at [^;]*; world \(([-0-9]+), ([-0-9]+)\); camera at [^;]*; world \(([-0-9]+), ([-0-9]+)\)$/action=\1 x=\2 y=\3 camera=\4,\5/'
state() {
   grep -E '^ledge-preview: (started|reloaded|kept the last good level): ' "$WORK/game.out" | tail -1 |
      sed -E "$STATE_SED" | tr ' ' '\n' | sed -n "s/^$1=//p"
}

# await_line out|err PATTERN: wait up to two seconds for a line on stdout or stderr.
await_line() {
   local i
   for i in $(seq 20); do
      grep -qE "$2" "$WORK/game.$1" && return 0
      sleep 0.1
   done
   fail "no line matching '$2' on std$1 within two seconds"
}

# await_out PATTERN COUNT: wait up to two seconds for COUNT lines on stdout.
await_out() {
   local i
   for i in $(seq 20); do
      [ "$(grep -cE "$1" "$WORK/game.out")" -ge "$2" ] && return 0
      sleep 0.1
   done
   fail "not $2 lines matching '$1' on stdout within two seconds: $(cat "$WORK/game.out")"
}

# region SHOT X Y: the 32x32 square at (X, Y) of a screenshot, as its own file.
region() {
   convert "$1" -crop "32x32+$2+$3" +repage "$1.cell.ppm"
   echo "$1.cell.ppm"
}

# Start-up on a broken tile sheet: one line naming it, status 1, no window.
mkdir "$WORK/broken"
cp -r "$SOURCES"/. "$WORK/broken/"
head -c 100 "$SOURCES/tiles.png" >"$WORK/broken/tiles.png"
"$PREVIEW" "$WORK/broken/level1.tmx" >"$WORK/broken.out" 2>"$WORK/broken.err" && status=0 || status=$?
[ "$status" = 1 ] || fail "a broken tile sheet at start-up gave status $status, expected 1"
[ "$(wc -l <"$WORK/broken.err")" = 1 ] || fail "expected one line on stderr, got: $(cat "$WORK/broken.err")"
grep -q "^ledge-preview: $WORK/broken/tiles.png: " "$WORK/broken.err" ||
   fail "the start-up fault does not name the tile sheet: $(cat "$WORK/broken.err")"

# Start-up with both pictures missing: a line for each, as ledge-asset build gives.
mkdir "$WORK/bare"
cp -r "$SOURCES"/. "$WORK/bare/"
rm "$WORK/bare/tiles.png" "$WORK/bare/background.png"
"$PREVIEW" "$WORK/bare/level1.tmx" >"$WORK/bare.out" 2>"$WORK/bare.err" && status=0 || status=$?
[ "$status" = 1 ] || fail "two missing pictures at start-up gave status $status, expected 1"
[ "$(wc -l <"$WORK/bare.err")" = 2 ] || fail "expected two lines on stderr, got: $(cat "$WORK/bare.err")"
for picture in tiles.png background.png; do
   grep -q "^ledge-preview: $WORK/bare/$picture: cannot open" "$WORK/bare.err" ||
      fail "the start-up faults do not name $picture: $(cat "$WORK/bare.err")"
done

# The map's start object moved off the game's start: a warning on stdout
# at start-up, the level running all the same.
MOVED='^ledge-preview: warning: [^ ]*level1\.tmx: object [0-9]+ \("start"\) is at Tiled \(200, 120\), cell \(12, 7\); world \(400, 240\), but the game always starts'
sed -i 's/name="start" x="160" y="120"/name="start" x="200" y="120"/' "$MAP"
grep -q 'name="start" x="200"' "$MAP" || fail "no start object to move in the map"

# The preview runs and the player walks a few steps.
(cd "$WORK" && exec "$PREVIEW" "$MAP" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$!
await_window
await_line out '^ledge-preview: started: '
await_out "$MOVED" 1
await_picture start >/dev/null
hold Right 0.4
sleep 1

# A save of the same content reloads without changing the player; its state
# line tells where the player and the camera are.
touch "$MAP"
await_line out '^ledge-preview: reloaded: '
await_out "$MOVED" 2
x=$(state x) y=$(state y) action=$(state action) camera=$(state camera)
[ -n "$x" ] && [ -n "$y" ] && [ -n "$camera" ] || fail "no state line to read: $(tail -1 "$WORK/game.err")"
camx=${camera%,*} camy=${camera#*,}
echo "player at ($x, $y) $action, camera at ($camx, $camy)"

# The first cell ahead of the player, at the height of its body or just
# above, that both picture layers leave empty gets the back tile that the
# ground below the player shows.
col="" row=""
for dr in 1 2 3; do
   for dc in 2 3 4 5; do
      c=$((x / 32 + dc)) r=$((y / 32 - dr))
      if [ -z "$col" ] && [ "$(cell back "$c" "$r")" = 0 ] && [ "$(cell front "$c" "$r")" = 0 ]; then
         col=$c row=$r
      fi
   done
done
[ -n "$col" ] || fail "no empty cell near the player at ($x, $y)"
# The body is as wide as a cell: at a ledge's edge only one of the columns
# it stands over has ground.
tile=0
for c in $((x / 32)) $(((x - 16) / 32)) $(((x + 15) / 32)); do
   [ "$tile" != 0 ] || tile=$(cell back "$c" $((y / 32 + 1)))
done
[ "$tile" != 0 ] || fail "no back tile under the player to copy"
sx=$((col * 32 - camx)) sy=$((row * 32 - camy))
before=$(region "$(shot before)" "$sx" "$sy")
lines=$(wc -l <"$WORK/game.out")
set_cell back "$col" "$row" "$tile"
changed=""
for i in $(seq 20); do
   now=$(region "$(shot after.$i)" "$sx" "$sy")
   if [ "$(differing "$before" "$now")" -gt 100 ]; then
      changed=$i
      break
   fi
   sleep 0.1
done
[ -n "$changed" ] || fail "the changed cell at screen ($sx, $sy) did not change within two seconds"
await_line out '^ledge-preview: reloaded: '
tail -n +$((lines + 1)) "$WORK/game.out" | grep '^ledge-preview: reloaded: ' >/dev/null || fail "no reload after the change"
[ "$(state x) $(state y) $(state action) $(state camera)" = "$x $y $action $camera" ] ||
   fail "the reload changed the player or camera from ($x $y $action $camera) to ($(state x) $(state y) $(state action) $(state camera))"
cp "$MAP" "$WORK/good.tmx"

# A broken save: its fault over the running level, on the screen and on stderr.
head -c 400 "$WORK/good.tmx" >"$MAP.new" && mv "$MAP.new" "$MAP"
await_line err "^ledge-preview: $MAP: malformed XML at line [0-9]+, column [0-9]+: "
await_line out '^ledge-preview: kept the last good level: '
shown=""
for i in $(seq 20); do
   broken=$(shot broken.$i)
   if near "$(pixel "$broken" 636 2)" "$FAULT_STRIP"; then
      shown=$i
      break
   fi
   sleep 0.1
done
[ -n "$shown" ] || fail "no fault line at the top of the screen"
kill -0 "$GAME_PID" 2>/dev/null || fail "the preview ended on a broken save"
before=$(shot still-broken)
hold Left 0.4
[ "$(differing "$before" "$(shot walked-broken)")" -gt 0 ] || fail "the level does not run under the fault line"
near "$(pixel "$(shot walked-broken)" 636 2)" "$FAULT_STRIP" || fail "the fault line went while the map is broken"

# A fault longer than the screen is wide wraps onto as many lines as it
# needs: a tileset of a long name that is not there, named twice in its
# fault, takes three lines of 80 characters (12 pixels each).
long=$(printf 'missing%.0s' $(seq 12)).tsx
sed "s/source=\"tiles.tsx\"/source=\"$long\"/" "$WORK/good.tmx" >"$MAP.new" && mv "$MAP.new" "$MAP"
await_line err "^ledge-preview: $MAP: .*$long"
wrapped=""
for i in $(seq 20); do
   if near "$(pixel "$(shot long.$i)" 636 26)" "$FAULT_STRIP"; then
      wrapped=$i
      break
   fi
   sleep 0.1
done
[ -n "$wrapped" ] || fail "a fault of three lines does not show a third line"

# The next good save clears the fault.
cp "$WORK/good.tmx" "$MAP"
cleared=""
for i in $(seq 20); do
   if ! near "$(pixel "$(shot cleared.$i)" 636 2)" "$FAULT_STRIP"; then
      cleared=$i
      break
   fi
   sleep 0.1
done
[ -n "$cleared" ] || fail "the fault line stayed after a good save"
await_line out '^ledge-preview: reloaded: .*'

# A shows the reachable area, searched from where the player stands, with
# its count on a line at the bottom; A again hides it.
before=$(shot unreached)
hold a 0.2
await_line out '^ledge-preview: reach: searching from '
sleep 0.5
reached=$(shot reached)
near "$(pixel "$reached" 636 470)" "$FAULT_STRIP" || fail "no line of the reachable area at the bottom"
[ "$(differing "$before" "$reached")" -gt 1000 ] || fail "the reachable area does not show"
hold a 0.2

# P records from the start position until P again, beside the map and
# under a name of its own when one is taken; ledge-replay plays the replay
# it writes on the map, into a directory it makes.
echo "# a replay of the level maker's" >"$WORK/assets/level1.replay"
hold p 0.2
replay="$WORK/assets/level1-2.replay"
await_line out "^ledge-preview: recording from the start position to $replay\$"
hold Right 0.5
hold p 0.2
await_line out "^ledge-preview: recorded [0-9]+ ticks to $replay\$"
[ -s "$replay" ] || fail "no replay written beside the map"
grep -q '^r$' "$replay" || fail "the replay holds no tick with the right arrow held"
[ "$(cat "$WORK/assets/level1.replay")" = "# a replay of the level maker's" ] ||
   fail "the recording overwrote the replay already beside the map"

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the preview with status $GAME_STATUS"
# stderr holds the faults of the two broken saves and nothing else.
others=$(grep -v "^ledge-preview: $MAP: " "$WORK/game.err" || true)
[ -z "$others" ] || fail "stderr holds more than faults: $others"
"${LEDGE_BINARY_DIR}/tools/level/ledge-replay" "$MAP" "$replay" "$WORK/played/shots" >"$WORK/played.out" 2>&1 ||
   fail "ledge-replay did not play the recorded replay: $(cat "$WORK/played.out")"
[ -s "$WORK/played/shots/01-level1.bmp" ] || fail "ledge-replay pictured no section of the recorded replay"
[ -s "$WORK/played/shots/end.bmp" ] || fail "ledge-replay pictured no last tick of the recorded replay"
echo "preview: ok"
