// Linked into a copy of the demonstration: a collection that outlives the
// script, so the closing report finds blocks that are still allocated. It is
// destroyed after main returns, so the process itself leaks nothing.

#include "model/dice.h"

namespace {

Dice heldDice;
[[maybe_unused]] const bool heldDiceAdded = heldDice.add(1, 6);

}  // namespace
