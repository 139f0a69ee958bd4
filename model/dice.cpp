#include "dice_model/dice.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <new>

#include "dice_model/die.h"

namespace dice_model {
namespace {

// Blocks made by collections and not yet deleted. Every allocation and
// deletion of a die or an array goes through the helpers below, so the count
// follows the heap itself. One thread uses the model, so a plain counter is
// enough.
long long liveBlocks = 0;

// Returns `length` pointers' worth of raw storage, or null when the length
// passes an int or the largest object, or the heap is out. An array
// new-expression could throw past a length limit of the compiler's own.
Die** newDieArray(long long length) {
  assert(length >= 0);
  // The array holds pointers, so its entries are pointer-sized.
  constexpr std::size_t kEntry =
      sizeof(Die*);  // NOLINT(bugprone-sizeof-expression)
  constexpr long long kMaxLength = std::min<long long>(
      INT_MAX, static_cast<long long>(PTRDIFF_MAX / kEntry));
  if (length > kMaxLength) {
    return nullptr;
  }
  auto* array = static_cast<Die**>(::operator new[](
      static_cast<std::size_t>(length) * kEntry, std::nothrow));
  if (array != nullptr) {
    ++liveBlocks;
  }
  return array;
}

void deleteDieArray(Die** array) {
  if (array != nullptr) {
    ::operator delete[](array);
    --liveBlocks;
  }
}

Die* newDie(int sides) {
  Die* die = new (std::nothrow) Die(sides);
  if (die != nullptr) {
    ++liveBlocks;
  }
  return die;
}

void deleteDie(Die* die) {
  delete die;
  --liveBlocks;
}

// A static initialiser in another file may fail before the standard streams
// are constructed, as they are by the first std::ios_base::Init; making one
// here constructs them if no one has yet.
void report(const char* message) {
  // cppcheck-suppress unusedVariable ; it lives for its constructor.
  const std::ios_base::Init streams;
  std::cerr << message;
}

// The sum line is written by unformatted output, which no flag, width or
// locale of the caller's stream changes: the text is the same on any stream.
template <std::size_t N>
void writeText(std::ostream& out, const char (&text)[N]) {
  out.write(text, static_cast<std::streamsize>(N - 1));
}

void writeDecimal(std::ostream& out, long long number) {
  char digits[24];  // Room for any long long.
  const std::to_chars_result end =
      std::to_chars(digits, digits + sizeof digits, number);
  out.write(digits, end.ptr - digits);
}

}  // namespace

Dice::Dice() : count(0), dieArray(nullptr) {}

Dice::Dice(Dice&& other) noexcept
    : count(other.count), dieArray(other.dieArray) {
  other.count = 0;
  other.dieArray = nullptr;
}

Dice& Dice::operator=(Dice&& other) noexcept {
  if (this != &other) {
    release();
    count = other.count;
    dieArray = other.dieArray;
    other.count = 0;
    other.dieArray = nullptr;
  }
  return *this;
}

Dice::~Dice() { release(); }

void Dice::release() {
  for (int i = count - 1; i >= 0; --i) {
    deleteDie(dieArray[i]);
  }
  deleteDieArray(dieArray);
  count = 0;
  dieArray = nullptr;
}

bool Dice::add(int howMany, int sides) {
  if (sides < Die::MIN_SIDES) {
    sides = Die::MIN_SIDES;
  }
  if (howMany < 0) {
    report("Error: trying to add too few new dice\n");
    return false;
  }

  const long long newCount = static_cast<long long>(count) + howMany;
  Die** newArray = newDieArray(newCount);
  if (newArray == nullptr) {
    report("Error: out of memory making the Die array in Dice\n");
    return false;
  }

  std::copy(dieArray, dieArray + count, newArray);
  const int end = static_cast<int>(newCount);
  for (int k = count; k < end; ++k) {
    Die* die = newDie(sides);
    if (die == nullptr) {
      // Released before the message: a caller's error stream may throw, and
      // the collection must be as it was whatever the stream does.
      for (int i = k - 1; i >= count; --i) {
        deleteDie(newArray[i]);
      }
      deleteDieArray(newArray);
      report("Error out of memory in Dice - allocating die\n");
      return false;
    }
    newArray[k] = die;
  }

  // Only pointers move, so the old array goes without its dice.
  deleteDieArray(dieArray);
  dieArray = newArray;
  count = end;
  return true;
}

Dice& Dice::roll() {
  if (count == 0) {
    report("No Dice have been allocated!\n");
    return *this;
  }
  for (int i = 0; i < count; ++i) {
    dieArray[i]->roll();
  }
  return *this;
}

long long Dice::total() const {
  long long sum = 0;
  for (int i = 0; i < count; ++i) {
    sum += dieArray[i]->getValue();
  }
  return sum;
}

void Dice::getSides(int* out, int capacity) const {
  const int n = capacity < count ? capacity : count;
  assert(n <= 0 || out != nullptr);
  for (int i = 0; i < n; ++i) {
    out[i] = dieArray[i]->getSides();
  }
}

void Dice::getValues(int* out, int capacity) const {
  const int n = capacity < count ? capacity : count;
  assert(n <= 0 || out != nullptr);
  for (int i = 0; i < n; ++i) {
    out[i] = dieArray[i]->getValue();
  }
}

const Dice& Dice::print(std::ostream& out) const {
  if (count == 0) {
    writeText(out, "No Dice have been allocated");
    return *this;
  }
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      writeText(out, " + ");
    }
    writeDecimal(out, dieArray[i]->getValue());
  }
  writeText(out, " = ");
  writeDecimal(out, total());
  return *this;
}

long long Dice::getLiveBlockCount() { return liveBlocks; }

}  // namespace dice_model
