#!/usr/bin/env bash
# The Windows build at idle under Wine gives the processor back: with the
# character standing in the first level, the game and every Wine process
# of the prefix (its server, its desktop, its services) together use at
# most 15 % of one core, read from /proc/PID/stat over four seconds. The
# prefix has Wine's default Direct3D settings, and none comes from the
# environment (common.sh): the share is what the program's own choice gives.
. "$(dirname "$0")/common.sh" "$@"

LIMIT=15   # per cent of one core

unpack_game

# The processes of the prefix: those whose environment names it.
prefix_processes() {
   local process
   for process in /proc/[0-9]*; do
      tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -xF "WINEPREFIX=$WINEPREFIX" >/dev/null &&
         echo "${process#/proc/}"
   done
   return 0
}

# The processor time, in clock ticks, used so far by the prefix's processes.
prefix_ticks() {
   local id line total=0
   for id in $(prefix_processes); do
      line=$(cat "/proc/$id/stat" 2>/dev/null) || continue
      set -- ${line##*) }   # after the command's name: field 3 onwards
      total=$((total + ${12} + ${13}))   # utime and stime
   done
   echo "$total"
}

start_windows_game "$WORK/ledge"
await_picture idle >/dev/null
focus_game
sleep 1   # the fall onto the ground and the desktop's first drawing

before=$(prefix_ticks)
start=$(cat /proc/uptime)
sleep 4
after=$(prefix_ticks)
end=$(cat /proc/uptime)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while idle"

share=$(awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v a="${start%% *}" -v b="${end%% *}" \
   'BEGIN { printf "%d", 100 * used / hz / (b - a) + 0.5 }')
[ "$share" -le "$LIMIT" ] ||
   fail "at idle the game and Wine used $share % of a core, more than $LIMIT %"
quit_game
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the game with status $GAME_STATUS, expected 0"
echo "windows idle: $share % of a core"
