// Linked into a copy of the demonstration: a collection that outlives the
// script, so the closing report finds a block that is still allocated. It is
// destroyed after main returns, so the process itself leaks nothing. Its
// empty array is block enough, and it draws nothing from the generator.

#include "dice_model/dice.h"

namespace {

Dice heldDice;
[[maybe_unused]] const bool heldArrayMade = heldDice.add(0, 6);

}  // namespace
