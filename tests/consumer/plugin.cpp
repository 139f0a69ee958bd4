// A shared library that takes the model in, as a plugin would.

#include "plugin.h"

#include "dice_model/dice.h"

long long pluginLiveBlocksWhileHolding() {
  Dice dice;
  return dice.add(2, 6) ? Dice::getLiveBlockCount() : -1;
}
