#!/bin/sh
# Runs a Windows program under one of Wine's loaders, for ctest and test
# discovery. Wine's own messages stay out of the program's streams:
# WINEDEBUG=-all, and the prefix, which Wine would make on first use with a
# few lines on the error stream, is made quietly first, once, even when
# several programs start at the same time. Programs that start later share
# the wineserver that made it, so nothing waits for that to exit.
# Usage: WINE=LOADER WINEPREFIX=FOLDER wine-run.sh PROGRAM [ARGUMENT...]
set -eu
export WINEDEBUG=-all
made="$WINEPREFIX/.made-by-wine-run"
if [ ! -e "$made" ]; then
  mkdir -p "$WINEPREFIX"
  MADE=$made flock "$WINEPREFIX/.lock" sh -c '
    if [ ! -e "$MADE" ]; then
      "$WINE" wineboot --init && touch "$MADE"
    fi' >/dev/null 2>&1
fi
exec "$WINE" "$@"
