// Uses the model through its public headers, as a program of its own
// would: beside names of the program's own that a game most likely has, and
// beside a shared library that holds a copy of the model of its own.

#include <cstdio>
#include <numeric>

#include "dice_model/dice.h"
#include "dice_model/die.h"
#include "game_die.h"
#include "game_table.h"
#include "model/random_source.h"  // The game's own.
#include "plugin.h"

#ifdef DICE_CONSUMER_GAME
#include "game.h"
#endif

namespace {

bool check(bool ok, const char* what) {
  if (!ok) std::printf("consumer: %s\n", what);
  return ok;
}

}  // namespace

int main() {
  bool ok = true;
  {
    Dice hand;
    ok = check(hand.add(3, Die::MIN_SIDES) && hand.add(2, 20),
               "an add failed") &&
         ok;
    hand.roll();
    int sides[5] = {};
    int faces[5] = {};
    hand.getSides(sides, 5);
    hand.getValues(faces, 5);
    const long long sum = std::accumulate(faces, faces + 5, 0LL);
    ok = check(hand.getCount() == 5 && sides[0] == 4 && sides[2] == 4 &&
                   sides[3] == 20 && sides[4] == 20,
               "the model's dice lost their sides") &&
         ok;
    ok = check(sum >= 5 && hand.total() == sum, "wrong total") && ok;

    const dice::Die gameDie(game::kDefaultSides);
    ok = check(gameDie.getSides() == 12 && gameDie.getLabel() == "d12",
               "the program's own dice::Die lost its sides") &&
         ok;

    ok = check(dealToTable(2, 10) == 2, "the file-scope dice lost a die") && ok;
    clearTable();

#ifdef DICE_CONSUMER_GAME
    ok = check(dealHand(2, 6).getCount() == 2, "the game dealt no hand") && ok;
#endif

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
