#ifndef GAME_H_
#define GAME_H_

#include "dice_model/dice.h"

// Deals a hand of `howMany` dice with `sides` sides each, or an empty one
// when the add fails.
Dice dealHand(int howMany, int sides);

#endif  // GAME_H_
