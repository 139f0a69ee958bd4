#!/usr/bin/env bash
# Runs dice-bench with repetitions, interleaved at random so that both sides
# of each pair meet the same machine, and prints for each model case its
# median CPU time, its raw baseline's and their ratio, then the heap bytes
# per die and the instructions of one run of dice-demo. A model case
# without its baseline (BM_Total/1024 beside BM_TotalRaw/1024), or a
# baseline without its model case, fails the run and is named. dice-bench's
# own warnings and errors reach the error stream; the machine's description
# that it prints with them does not.
# Usage: bench/ratios.sh [DICE_BENCH [REPETITIONS [MIN_TIME]]]
set -euo pipefail
bench=${1:-build/bench/dice-bench}
repetitions=${2:-15}
min_time=${3:-0.1}
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# Google Benchmark 1.8 and later want the least time with its unit, and warn
# on every case without it; 1.7 refuses the unit.
if "$bench" --benchmark_list_tests --benchmark_min_time="${min_time}s" \
    --benchmark_filter=- >/dev/null 2>&1; then
  min_time=${min_time}s
fi

# Runs dice-bench in CSV; then prints what it wrote on its error stream,
# less the machine's description.
run_bench() {
  local status=0
  "$bench" --benchmark_format=csv "$@" 2>"$errors" || status=$?
  grep -Ev '^([0-9]{4}-[0-9]{2}-[0-9]{2}T|Running |Run on |CPU Caches:|  L[0-9] |Load Average:)' \
    "$errors" >&2 || true
  return "$status"
}

run() {
  run_bench --benchmark_repetitions="$repetitions" \
    --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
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
      name = order[i]
      # A baseline is NAMERaw/ARGS; a raw case of another shape, such as
      # BM_GrowthRawDoubling, has no model case of its own.
      if (name ~ /Raw\//) {
        model = name
        sub(/Raw\//, "/", model)
        if (!(model in cpu)) {
          print "bench/ratios.sh: baseline " name " has no model case " \
                model > "/dev/stderr"
          unpaired = 1
        }
        continue
      }
      if (name ~ /Raw/) continue
      raw = name
      sub(/\//, "Raw/", raw)
      if (!(raw in cpu)) {
        print "bench/ratios.sh: " name " has no baseline " raw > "/dev/stderr"
        unpaired = 1
        continue
      }
      printf "%-28s %14.0f %13.0f %7.3f\n", name, cpu[name], cpu[raw],
             cpu[name] / cpu[raw]
    }
    exit unpaired
  }' | sort -t/ -k1,1 -k2n

# The heap cases run once each, so one pass is enough.
run_bench --benchmark_filter=Heap | awk -F, '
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
