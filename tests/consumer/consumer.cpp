// Uses the model through its public headers, as a program of its own
// would: beside a class Die of the program's own, and beside a shared
// library that holds a copy of the model of its own.

#include <cstdio>

#include "game_die.h"
#include "model/dice.h"
#include "plugin.h"

namespace {

bool check(bool ok, const char* what) {
  if (!ok) std::printf("consumer: %s\n", what);
  return ok;
}

}  // namespace

int main() {
  bool ok = true;
  {
    Dice dice;
    ok = check(dice.add(3, 8) && dice.add(2, 20), "an add failed") && ok;
    dice.roll();
    int sides[5] = {};
    int faces[5] = {};
    dice.getSides(sides, 5);
    dice.getValues(faces, 5);
    long long sum = 0;
    for (int face : faces) sum += face;
    ok = check(dice.getCount() == 5 && sides[0] == 8 && sides[2] == 8 &&
                   sides[3] == 20 && sides[4] == 20,
               "the model's dice lost their sides") &&
         ok;
    ok = check(sum >= 5 && dice.total() == sum, "wrong total") && ok;

    const Die gameDie(12);
    ok = check(gameDie.getSides() == 12 && gameDie.getLabel() == "d12",
               "the program's own Die lost its sides") &&
         ok;

    // The library's collection holds two dice and their array, the
    // program's five dice and theirs: each copy counts only its own.
    ok = check(pluginLiveBlocksWhileHolding() == 3,
               "the shared library counts the program's blocks") &&
         ok;
    ok = check(Dice::getLiveBlockCount() == 6,
               "the program counts the shared library's blocks") &&
         ok;
  }
  ok = check(Dice::getLiveBlockCount() == 0, "blocks left over") && ok;
  std::puts(ok ? "consumer: the model works" : "consumer: wrong result");
  return ok ? 0 : 1;
}
