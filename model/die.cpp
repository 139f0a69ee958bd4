#include "model/die.h"

Die::Die(int requestedSides)
    : sides(requestedSides >= MIN_SIDES ? requestedSides : 6), value(0) {
  roll();
}
