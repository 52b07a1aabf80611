#!/usr/bin/env bash
# ledge-replay names its pictures before it plays: a section's name of any
# length and any characters becomes a short file name that every system
# takes, and a picture that cannot be written is named while the others are
# written all the same.
. "$(dirname "$0")/common.sh" "$@"
driver=${LEDGE_BINARY_DIR:?}/tools/level/ledge-replay

long=$(printf 'a%.0s' $(seq 300))
{
   printf '# section: %s\n' "$long"
   sed -n '/^[^#]/p' "$LEDGE_SOURCE_DIR/tests/level/level1.replay" | head -40
   printf '# section: back\\\\slash: *what?* <a|b> \\x07 "quoted"\n'
   printf 'r\nr\n'
   printf '# section: %s\n' "$long"
   printf 'x\n'
   printf '# section: ...\n'
   printf -- '-\n'
} >"$WORK/names.replay"

mkdir -p "$WORK/shots/end.bmp"   # a directory where the last picture goes: it cannot be written
status=0
"$driver" "$BUILT_DATA" "$WORK/names.replay" "$WORK/shots" >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "ledge-replay ended with status $status, not 1, when a picture could not be written: $(cat "$WORK/err")"
grep -q "^ledge-replay: $WORK/shots/end.bmp: cannot write the picture" "$WORK/err" ||
   fail "the picture that could not be written is not named: $(cat "$WORK/err")"
grep -q '^ended: ticks=44 ' "$WORK/out" || fail "the replay did not play to its end: $(cat "$WORK/out")"

cut=$(printf 'a%.0s' $(seq 40))
for name in "01-$cut.bmp" "02-back-slash-what-a-b-x07-quoted.bmp" "03-$cut.bmp" "04-section.bmp"; do
   [ -s "$WORK/shots/$name" ] || fail "no picture $name; the folder holds: $(ls "$WORK/shots")"
   grep -qxF "$WORK/shots/$name" "$WORK/out" || fail "$name is not named on stdout"
done
[ "$(ls "$WORK/shots" | wc -l)" -eq 5 ] || fail "other files in the folder: $(ls "$WORK/shots")"
echo "replay names: ok"
