#include "game_table.h"

#include "dice_model/dice.h"

// The name that a game most likely gives its collection, at file scope.
Dice dice;

int dealToTable(int howMany, int sides) {
  return dice.add(howMany, sides) ? dice.getCount() : -1;
}

void clearTable() { dice = Dice(); }
