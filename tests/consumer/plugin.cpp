// A shared library that takes the model in, as a plugin would.

#include "plugin.h"

#include "model/dice.h"

bool pluginRolls() {
  Dice dice;
  return dice.add(2, 6) && dice.roll().getCount() == 2;
}
