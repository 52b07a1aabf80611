#!/usr/bin/env bash
# ledge-replay on each kind of input it takes: the built data, in a directory
# of another name than data, and the Tiled map it was built from play the
# recorded play-through to the same end and picture it alike, pixel for
# pixel, into output directories it makes. The last tick is always pictured.
# A fault is one line naming the file, after the tool's own name, and
# status 1. The play-through is shown twice at the game's pace, half a
# minute: the script's time limit is longer than the others'.
LEDGE_E2E_SECONDS=${LEDGE_E2E_SECONDS:-180}
. "$(dirname "$0")/common.sh" "$@"

REPLAY_TOOL=${LEDGE_BINARY_DIR:?}/tools/level/ledge-replay
REPLAY=${LEDGE_SOURCE_DIR:?}/tests/level/level1.replay
cp -r "$BUILT_DATA" "$WORK/built"
cp -r "$LEDGE_SOURCE_DIR/assets" "$WORK/assets"

# play NAME SOURCE REPLAY OUTDIR: ledge-replay, its stdout in $WORK/NAME.out
# and stderr in $WORK/NAME.err; its status in STATUS.
play() {
   STATUS=0
   "$REPLAY_TOOL" "$2" "$3" "$4" >"$WORK/$1.out" 2>"$WORK/$1.err" || STATUS=$?
}

# The same play-through from the data and from the map.
play data "$WORK/built" "$REPLAY" "$WORK/out/data/deep"
[ "$STATUS" = 0 ] || fail "ledge-replay on a data directory: status $STATUS: $(cat "$WORK/data.err")"
play map "$WORK/assets/level1.tmx" "$REPLAY" "$WORK/out/map"
[ "$STATUS" = 0 ] || fail "ledge-replay on the map: status $STATUS: $(cat "$WORK/map.err")"
data_end=$(grep '^ended: ' "$WORK/data.out") || fail "no end line on the data: $(cat "$WORK/data.out")"
map_end=$(grep '^ended: ' "$WORK/map.out") || fail "no end line on the map: $(cat "$WORK/map.out")"
[ "$data_end" = "$map_end" ] || fail "the data ends $data_end, the map $map_end"
[ "$(ls "$WORK/out/data/deep")" = "$(ls "$WORK/out/map")" ] ||
   fail "the data and the map give other pictures: $(ls "$WORK/out/data/deep") against $(ls "$WORK/out/map")"
[ -s "$WORK/out/map/end.bmp" ] || fail "no picture of the last tick"
for picture in "$WORK"/out/map/*.bmp; do
   name=$(basename "$picture")
   cmp -s "$picture" "$WORK/out/data/deep/$name" || fail "$name differs between the data and the map"
   grep -qx "$WORK/out/map/$name" "$WORK/map.out" || fail "$name is not named on stdout"
done
echo "ok: the data and the map: $map_end, $(ls "$WORK/out/map" | wc -l) pictures alike"

# A recording of one section, as the preview's P writes: its picture half a
# second in, and the last tick's after the player has walked on.
{ echo "# section: walk"; for i in $(seq 90); do echo r; done; } >"$WORK/walk.replay"
play walk "$WORK/assets/level1.tmx" "$WORK/walk.replay" "$WORK/out/walk"
[ "$STATUS" = 0 ] || fail "ledge-replay on a recording: status $STATUS: $(cat "$WORK/walk.err")"
convert "$WORK/out/walk/01-walk.bmp" "$WORK/walk-section.png"
convert "$WORK/out/walk/end.bmp" "$WORK/walk-end.png"
[ "$(differing "$WORK/walk-section.png" "$WORK/walk-end.png")" -gt 0 ] ||
   fail "the last tick's picture is the section's"
grep -q '^ended: ticks=90 ' "$WORK/walk.out" || fail "the recording does not end after its 90 ticks: $(cat "$WORK/walk.out")"
# After the world's fields, the same place in Tiled's pixels (half the
# world's) and cells (32 world pixels), and the action by its name.
end=$(grep '^ended: ' "$WORK/walk.out")
fields='^ended: ticks=90 x=([0-9]+) y=([0-9]+) action=([0-9]+) camera=[0-9]+,[0-9]+; ([a-z]+), feet at Tiled \(([0-9.]+), ([0-9.]+)\), cell \(([0-9]+), ([0-9]+)\)$'
[[ $end =~ $fields ]] || fail "the end line is not in its form: $end"
x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} code=${BASH_REMATCH[3]} name=${BASH_REMATCH[4]}
names=(walking jumping falling dashing ducking sliding standing - slidejumping)
[ "$name" = "${names[$code]}" ] || fail "action $code is named $name: $end"
[ "$(awk "BEGIN { print ${BASH_REMATCH[5]} * 2, ${BASH_REMATCH[6]} * 2 }")" = "$x $y" ] ||
   fail "Tiled's pixels are not half the world's: $end"
[ "${BASH_REMATCH[7]} ${BASH_REMATCH[8]}" = "$((x / 32)) $((y / 32))" ] || fail "the cell is not the feet's: $end"
echo "ok: a recording's section and last tick"

# Faults: one line each, naming the file, status 1, nothing on stdout.
mkdir "$WORK/partial"
cp -r "$BUILT_DATA"/. "$WORK/partial/"
rm "$WORK/partial/levels/level0.tle"
printf -- '-\nzz\n' >"$WORK/bad.replay"
: >"$WORK/blocked"
faults=(
   "$WORK/nothing.tmx|$REPLAY|$WORK/out/none|$WORK/nothing.tmx: cannot open: no map or data directory"
   "$WORK/assets/tovarick/walking.png|$REPLAY|$WORK/out/none|$WORK/assets/tovarick/walking.png: "
   "$WORK/assets/level1.tmx|$WORK/bad.replay|$WORK/out/none|$WORK/bad.replay:2: "
   "$WORK/partial|$REPLAY|$WORK/out/none|$WORK/partial/levels/level0.tle: "
   "$WORK/built|$REPLAY|$WORK/blocked/out|$WORK/blocked/out: cannot create the directory"
)
for fault in "${faults[@]}"; do
   IFS='|' read -r source replay outdir expected <<<"$fault"
   play fault "$source" "$replay" "$outdir"
   [ "$STATUS" = 1 ] || fail "ledge-replay $source $replay $outdir: status $STATUS, not 1"
   [ "$(wc -l <"$WORK/fault.err")" = 1 ] || fail "ledge-replay $source $replay $outdir: not one line: $(cat "$WORK/fault.err")"
   [[ "$(cat "$WORK/fault.err")" == "ledge-replay: $expected"* ]] ||
      fail "expected \"ledge-replay: $expected...\", got $(cat "$WORK/fault.err")"
   [ ! -s "$WORK/fault.out" ] || fail "ledge-replay $source $replay $outdir printed on stdout: $(cat "$WORK/fault.out")"
   echo "ok: $(cat "$WORK/fault.err")"
done
[ ! -e "$WORK/out/none" ] || fail "a run that failed made its output directory"
status=0
env -u DISPLAY "$REPLAY_TOOL" "$WORK/built" "$REPLAY" "$WORK/out/nodisplay" >"$WORK/fault.out" 2>"$WORK/fault.err" || status=$?
[ "$status" = 1 ] || fail "ledge-replay without a display: status $status, not 1"
[ "$(cat "$WORK/fault.err")" = "ledge-replay: cannot initialise the game library: no X display to draw on: DISPLAY is not set" ] ||
   fail "ledge-replay without a display: $(cat "$WORK/fault.err")"
echo "ok: $(cat "$WORK/fault.err")"
echo "replay inputs: ok"
