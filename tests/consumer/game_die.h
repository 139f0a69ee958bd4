#ifndef TESTS_CONSUMER_GAME_DIE_H_
#define TESTS_CONSUMER_GAME_DIE_H_

#include <string>

// A game's own die, with the name of the model's and another layout. Its
// file never includes the model's headers, and its out-of-line members are
// the very symbols that the model's Die would have if it took the global
// name: the two must stay apart.
class Die {
 public:
  explicit Die(int sides);

  [[nodiscard]] int getSides() const;
  [[nodiscard]] const std::string& getLabel() const;

 private:
  std::string label;
  int sides;
};

#endif  // TESTS_CONSUMER_GAME_DIE_H_
