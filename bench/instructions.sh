#!/usr/bin/env bash
# Prints the instructions of one whole run of dice-demo with standard input
# from /dev/null, as valgrind's callgrind counts them: unlike time, the count
# repeats exactly. Usage: bench/instructions.sh [DICE_DEMO]
set -euo pipefail
demo=${1:-build/dice-demo}
valgrind --tool=callgrind --callgrind-out-file=/dev/null "$demo" \
  </dev/null 2>&1 >/dev/null | awk '/Collected/ { print $NF; found = 1 }
  END { exit !found }'
