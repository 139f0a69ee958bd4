#ifndef DICE_MODEL_DIE_H_
#define DICE_MODEL_DIE_H_

#include "dice_model/random_source.h"

namespace dice_model {

// One die: a fixed number of sides and the face now showing. A die owns
// nothing and is never copied; whoever makes it owns it, as a collection
// owns the dice that it adds.
class Die {
 public:
  // The fewest sides that a die may have.
  static constexpr int MIN_SIDES = 4;

  // Makes a die with `requestedSides` sides, or with 6 sides when that is
  // below MIN_SIDES, and rolls it once, so a new die always shows a valid
  // face.
  explicit Die(int requestedSides);

  Die(const Die&) = delete;
  Die& operator=(const Die&) = delete;

  // Shows a new face in 1..getSides(), from randomSource.roll(getSides()).
  // Returns this die.
  Die& roll() {
    value = randomSource.roll(sides);
    return *this;
  }

  // Returns the number of sides, at least MIN_SIDES.
  [[nodiscard]] int getSides() const { return sides; }

  // Returns the face now showing, in 1..getSides().
  [[nodiscard]] int getValue() const { return value; }

 private:
  int sides;
  int value;
};

}  // namespace dice_model

using dice_model::Die;

#endif  // DICE_MODEL_DIE_H_
