#!/usr/bin/env bash
# Times the README's test command beside the least that any GoogleTest
# project costs, in one run, so that both meet the same machine: for each of
# RUNS rounds, a fresh clone of this repository's HEAD, in which the
# README's first command has run, is timed through the second, and a
# minimal project (one test file, find_package(GTest), gtest_discover_tests,
# Ninja) through its configure, build and test from nothing. Prints each
# round's seconds, then the best of each and their ratio. Pin it to the
# cores to measure on with taskset; nothing is written outside a temporary
# folder, which goes when it ends.
# Usage: bench/test_command.sh [RUNS]
set -euo pipefail
runs=${1:-2}
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/floor"
cat >"$work/floor/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(floor LANGUAGES CXX)
find_package(GTest REQUIRED)
enable_testing()
add_executable(floor_test floor_test.cpp)
target_link_libraries(floor_test PRIVATE GTest::gtest GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(floor_test)
EOF
cat >"$work/floor/floor_test.cpp" <<'EOF'
#include <gtest/gtest.h>

TEST(FloorTest, Adds) { EXPECT_EQ(1 + 1, 2); }
EOF

# Runs COMMAND in the folder DIR, with its output in DIR.log, and prints the
# seconds that it took; a failure shows that log. Usage: seconds DIR COMMAND
seconds() {
  local start
  start=$(date +%s.%N)
  (cd "$1" && bash -c "$2") >"$1.log" 2>&1 </dev/null ||
    { cat "$1.log" >&2; echo "failed: $2" >&2; return 1; }
  awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { print end - start }'
}

for ((round = 1; round <= runs; round++)); do
  git clone -q "$top" "$work/dice"
  seconds "$work/dice" 'cmake --preset default && cmake --build --preset default --target dice-demo && ./build/dice-demo' >/dev/null
  readme=$(seconds "$work/dice" 'cmake --workflow --preset default')
  floor=$(seconds "$work/floor" 'cmake -S . -B build -G Ninja && cmake --build build && ctest --test-dir build --no-tests=error')
  rm -rf "$work/dice" "$work/floor/build"
  echo "$round $readme $floor"
done | awk '
  { printf "round %d: the test command %.2f s, the minimal project %.2f s\n", $1, $2, $3
    if (NR == 1 || $2 < readme) readme = $2
    if (NR == 1 || $3 < floor) floor = $3 }
  END { printf "best: the test command %.2f s, the minimal project %.2f s, %.1f times\n",
    readme, floor, readme / floor }'
