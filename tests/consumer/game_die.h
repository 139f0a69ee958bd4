#ifndef TESTS_CONSUMER_GAME_DIE_H_
#define TESTS_CONSUMER_GAME_DIE_H_

#include <string>

// A game's own die, in a namespace named after its dice, with the name of
// the model's die and another layout. Its file never includes the model's
// headers, and its out-of-line members are the very symbols that the
// model's Die would have in a namespace of that name: the two must stay
// apart.
namespace dice {

class Die {
 public:
  explicit Die(int sides);

  [[nodiscard]] int getSides() const;
  [[nodiscard]] const std::string& getLabel() const;

 private:
  std::string label;
  int sides;
};

}  // namespace dice

#endif  // TESTS_CONSUMER_GAME_DIE_H_
