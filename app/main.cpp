// The demonstration: one fixed script against a collection of dice. Before
// each result it announces on standard output what the reader should see.

#include <iostream>

#include "dice_model/dice.h"

namespace {

// Room for every die that the script adds. A test build makes it smaller,
// to see the reports stop at its end.
#ifndef DICE_RESULT_CAPACITY
#define DICE_RESULT_CAPACITY 20
#endif
constexpr int RESULT_CAPACITY = DICE_RESULT_CAPACITY;
static_assert(RESULT_CAPACITY >= 1,
              "DICE_RESULT_CAPACITY must be at least 1: the buffer holds the "
              "copied sides and faces");

// How many of `count` entries the copy-out buffer holds: the reports below
// never read past its end, however many dice the script has added.
int copiedOf(int count) {
  return count < RESULT_CAPACITY ? count : RESULT_CAPACITY;
}

// The Number line gives the collection's count; the Sides line, the entries
// that the buffer holds.
void printSides(const int* sides, int count) {
  std::cout << "Number of dice: " << count << std::endl;
  std::cout << "Sides: ";
  const int copied = copiedOf(count);
  for (int i = 0; i < copied; ++i) {
    std::cout << sides[i] << " ";
  }
  std::cout << std::endl;
}

void printValues(const int* values, int count) {
  const int copied = copiedOf(count);
  for (int i = 0; i < copied; ++i) {
    std::cout << values[i] << (i + 1 < copied ? " + " : "\n");
  }
}

// Shows the sides, rolls, and shows the roll three ways: as the sum line,
// as the total and as the copied-out faces.
void showRoll(Dice& dice, int* results, const char* expectation) {
  dice.getSides(results, RESULT_CAPACITY);
  printSides(results, dice.getCount());
  dice.roll();
  std::cout << expectation;
  dice.print(std::cout);
  std::cout << "\nThe total of this roll is: " << dice.total() << std::endl;
  dice.getValues(results, RESULT_CAPACITY);
  printValues(results, dice.getCount());
  // With no dice there is no face to end the faces line, and the transcript
  // keeps its shape.
  if (dice.getCount() == 0) std::cout << "\n";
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

  // Any failed write has left its stream in a failed state; the final flush
  // also catches one still held in the buffer. A failed error stream leaves
  // nowhere to say so, but the status still tells.
  const bool outputWritten = static_cast<bool>(std::cout.flush());
  if (!outputWritten) {
    std::cerr << "Error: could not write to standard output\n";
  }
  const bool errorsWritten = static_cast<bool>(std::cerr.flush());
  return outputWritten && errorsWritten && everyAddSucceeded ? 0 : 1;
}
