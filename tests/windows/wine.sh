#!/usr/bin/env bash
# The Wine prefix that the Windows tests run the cross-built programs in.
#   wine.sh start PREFIX   make it once (a virtual desktop, so that `wine
#                          PROGRAM` returns its exit status; of 800x600, so
#                          a tool's 640x480 window fits in it with its frame,
#                          while the game's full-screen mode makes it 640x480,
#                          the private X server's screen),
#                          and Wine's own Direct3D settings, which the
#                          programs change for themselves
#   wine.sh stop PREFIX    end its server and every program still in it
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$action" in
  start)
    # The marker holds the settings' version: a prefix made with older
    # settings is made again.
    if [ "$(cat "$WINEPREFIX/ledge-ready" 2>/dev/null)" != 4 ]; then
      rm -rf "$WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      wineboot -i >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 1; }
      wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
      wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null
      wineserver -w
      echo 4 >"$WINEPREFIX/ledge-ready"
    fi
    ;;
  stop)
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: wine.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
