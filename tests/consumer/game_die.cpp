/*
 * Builds a die whose label comes from its sides: 12 gives "d12".
 */
#include "game_die.h"

namespace dice {

Die::Die(int sides) : label("d" + std::to_string(sides)), sides(sides) {}

int Die::getSides() const { return sides; }

const std::string& Die::getLabel() const { return label; }

}  // namespace dice
