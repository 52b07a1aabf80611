#!/usr/bin/env bash
# The character is drawn as stored when it faces right and mirrored when it
# faces left: it starts facing left, turns right while the right arrow is
# held and left again while the left arrow is held. The fixture frame's nose
# sits right of the head, so it shows which way the character faces.
. "$(dirname "$0")/common.sh" "$@"

make_fixture stage
start_game "$WORK/stage"
await_window

# facing SHOT: "left" or "right", from where the nose stands beside the body
# on row 199, the middle of the nose; the character stands on the ground, so
# its head is on row 192.
facing() {
   local body nose body_first body_last nose_first nose_last
   body=$(span_in_row "$1" 199 BODY)
   nose=$(span_in_row "$1" 199 NOSE)
   [ -n "$body" ] || fail "no body on row 199 of $1"
   [ -n "$nose" ] || fail "no nose on row 199 of $1"
   read -r body_first body_last <<<"$body"
   read -r nose_first nose_last <<<"$nose"
   [ $((body_last - body_first)) = 31 ] || fail "the body spans columns $body on row 199, not 32"
   [ $((nose_last - nose_first)) = 7 ] || fail "the nose spans columns $nose on row 199, not 8"
   if [ "$nose_last" = $((body_first - 1)) ]; then
      echo left
   elif [ "$nose_first" = $((body_last + 1)) ]; then
      echo right
   else
      fail "the nose ($nose) does not touch the body ($body)"
   fi
}

start=$(await_still start)
[ "$(facing "$start")" = left ] || fail "the character does not start facing left"

xdotool keydown Right
sleep 0.2
[ "$(facing "$(shot walking-right)")" = right ] || fail "holding Right did not turn the character right"
xdotool keyup Right
[ "$(facing "$(await_still right)")" = right ] || fail "the character did not stay facing right"

xdotool keydown Left
sleep 0.2
[ "$(facing "$(shot walking-left)")" = left ] || fail "holding Left did not turn the character left"
xdotool keyup Left
[ "$(facing "$(await_still left)")" = left ] || fail "the character did not stay facing left"

quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS"
echo "facing: ok"
