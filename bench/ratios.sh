#!/usr/bin/env bash
# Runs dice-bench with repetitions, interleaved at random so that both sides
# of each pair meet the same machine, and prints for each model case its
# median CPU time, its raw baseline's and their ratio, then the heap bytes
# per die and the instructions of one run of dice-demo.
# Usage: bench/ratios.sh [DICE_BENCH [REPETITIONS [MIN_TIME]]]
set -euo pipefail
bench=${1:-build/bench/dice-bench}
repetitions=${2:-15}
min_time=${3:-0.1}

run() {
  "$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_format=csv "$@" 2>/dev/null
}

echo "case                            model (ns)      raw (ns)   ratio"
run --benchmark_filter=-Heap | awk -F, '
  # name,iterations,real_time,cpu_time,...; the name is quoted.
  {
    name = $1
    gsub(/"/, "", name)
    if (sub(/_median$/, "", name)) {
      cpu[name] = $4
      order[++n] = name
    }
  }
  END {
    for (i = 1; i <= n; i++) {
      model = order[i]
      raw = model
      if (model ~ /Raw/ || !sub(/\//, "Raw/", raw) || !(raw in cpu)) continue
      printf "%-28s %14.0f %13.0f %7.3f\n", model, cpu[model], cpu[raw],
             cpu[model] / cpu[raw]
    }
  }' | sort -t/ -k1,1 -k2n

# The heap cases run once each, so one pass is enough.
"$bench" --benchmark_filter=Heap --benchmark_format=csv 2>/dev/null | awk -F, '
  NR > 1 {
    name = $1
    gsub(/"/, "", name)
    sub(/\/iterations:1$/, "", name)
    if ($NF ~ /^[0-9.]+$/) {
      printf "%-28s %8.2f heap bytes per die\n", name, $NF
    } else {
      printf "%-28s      n/a heap bytes per die\n", name
    }
  }'

# A whole run of the demonstration, counted in instructions.
demo=${DICE_DEMO:-$(dirname "$bench")/../dice-demo}
if command -v valgrind >/dev/null && [[ -x $demo ]]; then
  printf "%-28s %8d instructions\n" "dice-demo run" \
    "$("$(dirname "$0")/instructions.sh" "$demo")"
fi
