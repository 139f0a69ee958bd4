// Linked into a copy of the demonstration: a collection that outlives the
// script, so the closing report finds a block that is still allocated. It is
// destroyed after main returns, so the process itself leaks nothing.
//
// It holds an empty array and no die: a die would be rolled here, during
// static initialisation, and whether the generator had been seeded by then
// would hang on the order in which the linker lays out two files.

#include "model/dice.h"

namespace {

Dice heldDice;
[[maybe_unused]] const bool heldArrayMade = heldDice.add(0, 6);

}  // namespace
