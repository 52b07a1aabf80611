#!/usr/bin/env bash
# A private X server for the screen and end-to-end tests.
#   xvfb.sh start STATE        start Xvfb, keep its display and pid under STATE
#   xvfb.sh stop STATE         stop it
#   xvfb.sh run STATE CMD...   run CMD with DISPLAY set to it
set -euo pipefail
action=$1 state=$2
shift 2
case "$action" in
  start)
    mkdir -p "$state"
    # A server left by an earlier run of the same tree (ctest --repeat starts
    # this again) is stopped first, so there is only ever one.
    [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
    rm -f "$state/display" "$state/pid"
    # -noreset: by default the server resets when its last client leaves, and
    # a client that connects during the reset has its connection dropped, so
    # one program starting right after another ended could not open the display.
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$state/display" \
      >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/pid"
    for _ in $(seq 100); do
      [ -s "$state/display" ] && exit 0
      sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
    ;;
  stop)
    [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
    rm -f "$state/pid" "$state/display"
    ;;
  run)
    DISPLAY=":$(tr -d '[:space:]' <"$state/display")"
    export DISPLAY
    exec "$@"
    ;;
  *)
    echo "usage: xvfb.sh start|stop|run STATE [CMD...]" >&2
    exit 2
    ;;
esac
