#!/bin/sh
# Runs a Windows program under one of Wine's loaders, for ctest and test
# discovery. Wine's own messages stay out of the program's streams:
# WINEDEBUG=-all, and the prefix, which Wine would make on first use with a
# few lines on the error stream, is made quietly first, once, even when
# several programs start at the same time.
# Usage: WINE=LOADER WINEPREFIX=FOLDER wine-run.sh PROGRAM [ARGUMENT...]
set -eu
export WINEDEBUG=-all
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  flock "$WINEPREFIX/.lock" sh -c '
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
      "$WINE" wineboot --init && "$(dirname "$WINE")/wineserver" -w
    fi' >/dev/null 2>&1
fi
exec "$WINE" "$@"
