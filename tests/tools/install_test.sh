#!/bin/sh
# cmake --install: the launcher, the converter, the preview and ledge-replay
# in PREFIX/bin, and the installed converter finds the installed data good.
set -eu
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/ledge"
test -x "$prefix/bin/ledge-asset"
"$prefix/bin/ledge-preview" --help | grep -q "^usage: ledge-preview"
"$prefix/bin/ledge-replay" --help | grep -q "^usage: ledge-replay MAP|DATA REPLAY OUTDIR"
"$prefix/bin/ledge-asset" help check | grep -q "^usage: ledge-asset check DIR"
"$prefix/bin/ledge-asset" check "$prefix/share/ledge/data" | grep -q ": ok$"
