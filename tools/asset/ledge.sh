#!/bin/sh
# Starts the installed game. The game reads ./data/ of the directory it
# starts in, so the launcher starts it in one that holds data/:
#   ledge        the installed level, from PREFIX/share/ledge
#   ledge DIR    the level in DIR/data/: a folder unzipped from
#                `ledge-asset pack`, or any folder laid out as the game's
# The prefix is the parent of the directory this script is in.
script=$(readlink -f "$0")
prefix=$(cd "$(dirname "$script")/.." && pwd)
game=$prefix/lib/ledge/ledge
case $# in
   0)
      cd "$prefix/share/ledge" && exec "$game"
      ;;
   1)
      case $1 in
         -h | --help)
            echo "usage: ledge [DIR]: the installed level, or the one in DIR/data/ (a folder unzipped from ledge-asset pack)"
            exit 0
            ;;
      esac
      if [ -e "$1" ] && [ ! -d "$1" ]; then
         echo "ledge: $1: not a folder: name the folder that holds data/ (the one a packed level unzips to)" >&2
         exit 1
      fi
      if [ ! -d "$1" ]; then
         echo "ledge: $1: no such folder: name the folder that holds data/ (the one a packed level unzips to)" >&2
         exit 1
      fi
      if [ ! -d "$1/data" ]; then
         echo "ledge: $1: holds no data/ folder: name the folder that holds it (the one a packed level unzips to)" >&2
         exit 1
      fi
      cd "$1" && exec "$game"
      ;;
   *)
      echo "usage: ledge [DIR]" >&2
      exit 2
      ;;
esac
