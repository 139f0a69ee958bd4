#include "model/die.h"

namespace dice {

Die::Die(int requestedSides)
    : sides(requestedSides >= MIN_SIDES ? requestedSides : 6), value(0) {
  roll();
}

}  // namespace dice
