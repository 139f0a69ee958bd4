// Each model case runs beside a raw baseline that does the same work with
// plain arrays and heap objects; every baseline's name contains "Raw", and
// bench/ratios.sh pairs them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

// The heap figures read glibc's allocator statistics, from mallinfo2 (glibc
// 2.33 and later); elsewhere they say n/a. <cstdlib> defines __GLIBC__.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
#define DICE_HAVE_MALLINFO2
#include <malloc.h>
#endif

#include "dice_model/dice.h"

namespace {

// The raw stand-in for a die: the same two fields in a heap block of its own.
struct RawDie {
  int sides;
  int value;
};

// Read at run time, so no baseline divides by a constant the model cannot
// see either.
int sixSides() {
  int sides = 6;
  benchmark::DoNotOptimize(sides);
  return sides;
}

int count(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

void setItems(benchmark::State& state, long long perIteration) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          perIteration);
}

// One raw die in its own heap block, rolled once from its own sides.
RawDie* newRawDie(int sides) {
  RawDie* die = new (std::nothrow) RawDie;
  if (die == nullptr) std::abort();
  die->sides = sides;
  die->value = std::rand() % die->sides + 1;
  return die;
}

// The raw dice: an array of pointers to heap objects, each rolled once.
RawDie** makeRawDice(int n, int sides) {
  auto** dice = new (std::nothrow) RawDie*[static_cast<std::size_t>(n)];
  if (dice == nullptr) std::abort();
  for (int i = 0; i < n; ++i) {
    dice[i] = newRawDie(sides);
  }
  return dice;
}

void deleteRawDice(RawDie** dice, int n) {
  for (int i = n - 1; i >= 0; --i) delete dice[i];
  delete[] dice;
}

void BM_Roll(benchmark::State& state) {
  const int n = count(state);
  Dice dice;
  if (!dice.add(n, sixSides())) std::abort();
  for (auto _ : state) {
    dice.roll();
    benchmark::ClobberMemory();
  }
  setItems(state, n);
}

void BM_RollRaw(benchmark::State& state) {
  const int n = count(state);
  const int sides = sixSides();
  std::vector<int> faces(static_cast<std::size_t>(n));
  for (auto _ : state) {
    std::generate(faces.begin(), faces.end(),
                  [sides] { return std::rand() % sides + 1; });
    benchmark::ClobberMemory();
  }
  setItems(state, n);
}

void BM_Add(benchmark::State& state) {
  const int n = count(state);
  const int sides = sixSides();
  for (auto _ : state) {
    Dice dice;
    if (!dice.add(n, sides)) std::abort();
    benchmark::ClobberMemory();
  }
  setItems(state, n);
}

void BM_AddRaw(benchmark::State& state) {
  const int n = count(state);
  const int sides = sixSides();
  for (auto _ : state) {
    RawDie** dice = makeRawDice(n, sides);
    benchmark::ClobberMemory();
    deleteRawDice(dice, n);
  }
  setItems(state, n);
}

void BM_Total(benchmark::State& state) {
  const int n = count(state);
  Dice dice;
  if (!dice.add(n, sixSides())) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(dice.total());
  setItems(state, n);
}

void BM_TotalRaw(benchmark::State& state) {
  const int n = count(state);
  RawDie** dice = makeRawDice(n, sixSides());
  for (auto _ : state) {
    long long sum = 0;
    for (int i = 0; i < n; ++i) sum += dice[i]->value;
    benchmark::DoNotOptimize(sum);
  }
  deleteRawDice(dice, n);
  setItems(state, n);
}

// k single-die adds: each copies every pointer into a new exact-size array.
void BM_Growth(benchmark::State& state) {
  const int k = count(state);
  const int sides = sixSides();
  for (auto _ : state) {
    Dice dice;
    for (int i = 0; i < k; ++i) {
      if (!dice.add(1, sides)) std::abort();
    }
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(k);
  setItems(state, k);
}

// The same exact-size growth by hand.
void BM_GrowthRaw(benchmark::State& state) {
  const int k = count(state);
  const int sides = sixSides();
  for (auto _ : state) {
    RawDie** dice = nullptr;
    for (int i = 0; i < k; ++i) {
      auto** grown =
          new (std::nothrow) RawDie*[static_cast<std::size_t>(i) + 1];
      if (grown == nullptr) std::abort();
      std::copy(dice, dice + i, grown);
      grown[i] = newRawDie(sides);
      delete[] dice;
      dice = grown;
    }
    benchmark::ClobberMemory();
    deleteRawDice(dice, k);
  }
  state.SetComplexityN(k);
  setItems(state, k);
}

// For contrast only: growth with spare capacity, which the collection's
// exact-length array rules out.
void BM_GrowthRawDoubling(benchmark::State& state) {
  const int k = count(state);
  const int sides = sixSides();
  for (auto _ : state) {
    std::vector<RawDie*> dice;
    for (int i = 0; i < k; ++i) {
      dice.push_back(newRawDie(sides));
    }
    benchmark::ClobberMemory();
    for (auto it = dice.rbegin(); it != dice.rend(); ++it) delete *it;
  }
  state.SetComplexityN(k);
  setItems(state, k);
}

#ifdef DICE_HAVE_MALLINFO2
std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap bytes per die, the array's share included; reported as a counter.
void BM_HeapPerDie(benchmark::State& state) {
  const int n = count(state);
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    Dice dice;
    if (!dice.add(n, sixSides())) std::abort();
    state.counters["bytes_per_die"] =
        static_cast<double>(heapInUse() - before) / n;
  }
}

void BM_HeapPerDieRaw(benchmark::State& state) {
  const int n = count(state);
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    RawDie** dice = makeRawDice(n, sixSides());
    state.counters["bytes_per_die"] =
        static_cast<double>(heapInUse() - before) / n;
    deleteRawDice(dice, n);
  }
}
#else
// Without glibc's allocator statistics there is no heap figure to give.
void BM_HeapPerDie(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SetLabel("n/a");
}

void BM_HeapPerDieRaw(benchmark::State& state) { BM_HeapPerDie(state); }
#endif

constexpr int kSmall = 1 << 10;
constexpr int kLarge = 1 << 20;

// k = 1,024, 2,048, ... 16,384 adds.
void growthSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(2)->Range(1 << 10, 1 << 14);
}

// Registered as the BENCHMARK macro registers them, each by the initialiser
// of a variable of its own, but with names of their own: the macro's come
// from __COUNTER__, which clang++ 22 reports as an extension in this file.
using benchmark::RegisterBenchmark;
using Case = benchmark::internal::Benchmark*;
[[maybe_unused]] const Case kRoll =
    RegisterBenchmark("BM_Roll", BM_Roll)->Arg(kSmall)->Arg(kLarge);
[[maybe_unused]] const Case kRollRaw =
    RegisterBenchmark("BM_RollRaw", BM_RollRaw)->Arg(kSmall)->Arg(kLarge);
[[maybe_unused]] const Case kAdd =
    RegisterBenchmark("BM_Add", BM_Add)->Arg(kSmall)->Arg(kLarge);
[[maybe_unused]] const Case kAddRaw =
    RegisterBenchmark("BM_AddRaw", BM_AddRaw)->Arg(kSmall)->Arg(kLarge);
[[maybe_unused]] const Case kTotal =
    RegisterBenchmark("BM_Total", BM_Total)->Arg(kSmall)->Arg(kLarge);
[[maybe_unused]] const Case kTotalRaw =
    RegisterBenchmark("BM_TotalRaw", BM_TotalRaw)->Arg(kSmall)->Arg(kLarge);
[[maybe_unused]] const Case kGrowth = RegisterBenchmark("BM_Growth", BM_Growth)
                                          ->Apply(growthSizes)
                                          ->Complexity(benchmark::oNSquared);
[[maybe_unused]] const Case kGrowthRaw =
    RegisterBenchmark("BM_GrowthRaw", BM_GrowthRaw)
        ->Apply(growthSizes)
        ->Complexity(benchmark::oNSquared);
[[maybe_unused]] const Case kGrowthRawDoubling =
    RegisterBenchmark("BM_GrowthRawDoubling", BM_GrowthRawDoubling)
        ->Apply(growthSizes)
        ->Complexity(benchmark::oN);
[[maybe_unused]] const Case kHeapPerDie =
    RegisterBenchmark("BM_HeapPerDie", BM_HeapPerDie)
        ->Arg(kLarge)
        ->Iterations(1);
[[maybe_unused]] const Case kHeapPerDieRaw =
    RegisterBenchmark("BM_HeapPerDieRaw", BM_HeapPerDieRaw)
        ->Arg(kLarge)
        ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
