// The demonstration: one fixed script against a collection of dice. Before
// each result it announces on standard output what the reader should see.

#include <algorithm>
#include <iostream>

#include "model/dice.h"

namespace {

// Room for every die that the script adds. A test build makes it smaller,
// to see the reports stop at its end.
#ifndef DICE_RESULT_CAPACITY
#define DICE_RESULT_CAPACITY 20
#endif
constexpr int RESULT_CAPACITY = DICE_RESULT_CAPACITY;

void printSides(const int* sides, int count) {
  std::cout << "Number of dice: " << count << std::endl;
  std::cout << "Sides: ";
  for (int i = 0; i < count; ++i) {
    std::cout << sides[i] << " ";
  }
  std::cout << std::endl;
}

void printValues(const int* values, int count) {
  for (int i = 0; i < count; ++i) {
    std::cout << values[i] << (i + 1 < count ? " + " : "\n");
  }
}

// Shows the sides, rolls, and shows the roll three ways: as the sum line,
// as the total and as the copied-out faces. The copies show only the
// entries that fit in `results`, however many dice the script has added.
void showRoll(Dice& dice, int* results, const char* expectation) {
  const int copied = std::min(dice.getCount(), RESULT_CAPACITY);
  dice.getSides(results, RESULT_CAPACITY);
  printSides(results, copied);
  dice.roll();
  std::cout << expectation;
  dice.print(std::cout);
  std::cout << "\nThe total of this roll is: " << dice.total() << std::endl;
  dice.getValues(results, RESULT_CAPACITY);
  printValues(results, copied);
  // With no dice there is no face to end the faces line, and the transcript
  // keeps its shape.
  if (copied == 0) std::cout << "\n";
}

}  // namespace

int main() {
  bool everyAddSucceeded = true;
  {
    Dice dice;
    int results[RESULT_CAPACITY] = {};

    std::cout << "Should get empty array error message\n";
    dice.roll();
    std::cout << std::endl;

    // The script goes on after a failed add: each failure has already
    // reported itself, and the reports below show what the collection holds.
    // The exit status tells of it at the end.
    everyAddSucceeded = dice.add(2, 6) && everyAddSucceeded;
    showRoll(dice, results, "Should see 2 6-sided dice\n");
    std::cout << std::endl << std::endl;

    everyAddSucceeded = dice.add(4, 8) && everyAddSucceeded;
    showRoll(dice, results, "Should see 2 6-sided + 4 8-sided dice\n");
    std::cout << std::endl;
  }

  std::cerr << (Dice::getLiveBlockCount() == 0 ? "No memory leaks.\n"
                                               : "Memory leaks occurred!\n");
  std::cout << "Enter Ctrl-Z to close this window ";
  char key = '\0';
  std::cin >> key;

  // Any failed write has left standard output in a failed state; the final
  // flush also catches one still held in the buffer.
  if (!std::cout.flush()) {
    std::cerr << "Error: could not write to standard output\n";
    return 1;
  }
  return everyAddSucceeded ? 0 : 1;
}
