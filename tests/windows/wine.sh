#!/usr/bin/env bash
# The Wine prefix that the Windows tests run the cross-built programs in.
#   wine.sh start PREFIX   make it once (a virtual desktop of 640x480, so a
#                          program's windows stay inside the private X server's
#                          screen and `wine PROGRAM` returns its exit status)
#   wine.sh stop PREFIX    end its server and every program still in it
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$action" in
  start)
    if [ ! -f "$WINEPREFIX/ledge-ready" ]; then
      rm -rf "$WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      wineboot -i >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 1; }
      wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
      wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 640x480 /f >/dev/null
      wineserver -w
      touch "$WINEPREFIX/ledge-ready"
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
