/*
 * Fills a local Dice and returns it without a copy.
 */
#include "game.h"

Dice dealHand(int howMany, int sides) {
  Dice hand;
  if (!hand.add(howMany, sides)) {
    return Dice();
  }
  return hand;
}
