#!/bin/sh
# Starts the installed game. It reads ./data/, so it runs from the share
# directory; the prefix is the parent of the directory this script is in.
script=$(readlink -f "$0")
prefix=$(cd "$(dirname "$script")/.." && pwd)
cd "$prefix/share/ledge" && exec "$prefix/lib/ledge/ledge"
