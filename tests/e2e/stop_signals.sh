#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game, the preview and ledge-replay at
# any moment, from the first instant of start-up to the middle of play: each
# run must end promptly as that signal ends a program (the shell's status
# 128 + the signal), never with a core, a crash or a hang.
#   stop_signals.sh GAME DATA PREVIEW REPLAY SOURCES
# It starts an X server of its own, so it runs beside the other screen tests.
LEDGE_E2E_SECONDS=400
. "$(dirname "$0")/common.sh" "$@"
PREVIEW=$(realpath "$3") REPLAY=$(realpath "$4") SOURCES=$(realpath "$5")

XSTATE="$WORK/x"
"$(dirname "$0")/xvfb.sh" start "$XSTATE"
DISPLAY=":$(tr -d '[:space:]' <"$XSTATE/display")"
export DISPLAY
trap 'finish; "$(dirname "$0")/xvfb.sh" stop "$XSTATE"' EXIT

# The built-in level without its goal object: the preview's check of whether
# it can be finished would otherwise keep every processor busy through all
# the runs, and the screen tests beside this one need them.
cp -r "$SOURCES" "$WORK/level"
sed -i '/<object [^>]*name="goal" x=/d' "$WORK/level/level1.tmx"
grep -q 'name="goal" x=' "$WORK/level/level1.tmx" && fail "the level's goal object was not taken out"

SIGNALS=(TERM INT HUP)
declare -A NUMBER=([TERM]=15 [INT]=2 [HUP]=1)
RUNS=0

# random_ms FROM TO: a whole number of milliseconds in [FROM, TO).
random_ms() {
   echo $(($1 + RANDOM % ($2 - $1)))
}

# expect_end NAME SIGNAL: send SIGNAL to the program running as GAME_PID; it
# must end with 128 + the signal. It ends between two ticks; 20 seconds tell
# a hang from a machine busy with other tests.
expect_end() {
   local name=$1 signal=$2 i status=0
   kill "-$signal" "$GAME_PID" 2>/dev/null || true
   for i in $(seq 200); do
      kill -0 "$GAME_PID" 2>/dev/null || break
      sleep 0.1
   done
   kill -0 "$GAME_PID" 2>/dev/null && fail "$name did not end on SIG$signal"
   wait "$GAME_PID" || status=$?
   GAME_PID=""
   [ "$status" -eq $((128 + ${NUMBER[$signal]})) ] ||
      fail "$name ended with status $status on SIG$signal, not $((128 + ${NUMBER[$signal]})): $(tail -3 "$WORK/game.err")"
   RUNS=$((RUNS + 1))
}

# Each program and how it starts, with the stop signals at their default
# action (a script's background job would otherwise start with SIGINT
# ignored, which the programs keep); they write where common.sh's stop_game
# and fail look.
start_game_run() {
   (cd "$BUILT_DATA/.." && exec env --default-signal=INT,TERM,HUP "$LEDGE" >"$WORK/game.out" 2>"$WORK/game.err") &
   GAME_PID=$!
}
start_preview_run() {
   env --default-signal=INT,TERM,HUP "$PREVIEW" "$WORK/level/level1.tmx" >"$WORK/game.out" 2>"$WORK/game.err" &
   GAME_PID=$!
}
start_replay_run() {
   env --default-signal=INT,TERM,HUP "$REPLAY" --watch "$SOURCES/level1.tmx" "$LEDGE_SOURCE_DIR/tests/level/level1.replay" "$WORK/shots" \
      >"$WORK/game.out" 2>"$WORK/game.err" &
   GAME_PID=$!
}

# During start-up: a signal at a random moment of the first 100 ms.
for program in game preview; do
   for run in $(seq 100); do
      signal=${SIGNALS[$((run % 3))]}
      "start_${program}_run"
      sleep "0.$(printf '%03d' "$(random_ms 0 100)")"
      expect_end "$program" "$signal"
   done
done

# In play: once the program has shown its level, a signal at a random moment.
await_playing() {
   local i
   for i in $(seq 100); do
      case $1 in
         preview) grep -q '^ledge-preview: started:' "$WORK/game.out" 2>/dev/null && return 0 ;;
         *) [ -n "$(screen_windows)" ] && return 0 ;;
      esac
      kill -0 "$GAME_PID" 2>/dev/null || fail "$1 ended before it played: $(tail -3 "$WORK/game.err")"
      sleep 0.05
   done
   fail "$1 did not start playing"
}
for program in game preview replay; do
   for run in $(seq 30); do
      signal=${SIGNALS[$((run % 3))]}
      "start_${program}_run"
      await_playing "$program"
      sleep "0.$(printf '%03d' "$(random_ms 0 400)")"
      expect_end "$program" "$signal"
   done
done
echo "stop signals: $RUNS runs ended as their signal ends a program: ok"
