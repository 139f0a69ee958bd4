// Rolls a collection through the model's public headers, as a program that
// uses the library would, and checks its total against its faces.

#include <cstdio>

#include "model/dice.h"

int main() {
  bool ok = true;
  {
    Dice dice;
    ok = dice.add(3, 6) && dice.add(2, 20);
    dice.roll();
    int faces[5] = {};
    dice.getValues(faces, 5);
    long long sum = 0;
    for (int face : faces) sum += face;
    ok = ok && dice.getCount() == 5 && sum >= 5 && dice.total() == sum;
  }
  ok = ok && Dice::getLiveBlockCount() == 0;
  std::puts(ok ? "consumer: the model works" : "consumer: wrong result");
  return ok ? 0 : 1;
}
