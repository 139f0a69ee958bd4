#include "plugin.h"

#include "model/dice.h"

bool modelWorks() {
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
  return ok && Dice::getLiveBlockCount() == 0;
}
