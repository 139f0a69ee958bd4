/*
 * Builds a die already showing a face.
 */
#include "dice_model/die.h"

namespace dice_model {

// Asking for 3 gives 6, not 4.
Die::Die(int requestedSides)
    : sides(requestedSides >= MIN_SIDES ? requestedSides : 6), value(0) {
  roll();
}

}  // namespace dice_model
