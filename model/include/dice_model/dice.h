#ifndef DICE_MODEL_DICE_H_
#define DICE_MODEL_DICE_H_

#include <iosfwd>

// The model's names are in the namespace dice_model; see random_source.h.
namespace dice_model {

class Die;

// An ordered collection of dice that grows in batches. It owns every die in
// it and the array that holds them. A die keeps its position from the moment
// it is added; new dice go after the existing ones.
//
// Failures are reported by a false result (add) together with one message on
// the standard error stream, which may be written from a static initialiser
// before the standard streams are otherwise set up; the model throws nothing
// of its own. A failed operation leaves the collection exactly as it was.
//
// The model is for one thread at a time, whichever it is: all collections of
// one copy of the model share one count of live blocks (getLiveBlockCount)
// and the C library's generator, unguarded.
class Dice {
 public:
  // Makes an empty collection.
  Dice();

  // A copy would delete the same dice twice.
  Dice(const Dice&) = delete;
  Dice& operator=(const Dice&) = delete;

  // Takes over the dice and the array of `other`, which is left empty and
  // usable. Nothing is allocated or released.
  Dice(Dice&& other) noexcept;

  // Deletes this collection's dice and array, as the destructor does, then
  // takes over those of `other`, which is left empty and usable. Moving a
  // collection into itself leaves it as it was. Returns this collection.
  Dice& operator=(Dice&& other) noexcept;

  // Deletes the dice, the last first, and then their array.
  ~Dice();

  // Appends `howMany` new dice with `sides` sides each, raising `sides` to
  // Die::MIN_SIDES when it is lower. Each new die is rolled once, in index
  // order; the existing dice are neither moved nor rolled. Every success
  // replaces the array with a new one of exactly the new length, even when
  // `howMany` is 0.
  //
  // Returns true on success. Returns false, after one message on the
  // standard error stream, when `howMany` is negative, when the new count
  // does not fit in an int or its array in the largest object size
  // (PTRDIFF_MAX bytes), or when an allocation fails; on failure the
  // collection is unchanged and every block that the call made is released.
  // The message comes last, so an error stream that throws (one whose
  // exceptions() the caller set) sends its exception out of add with the
  // collection already as it was, where the model is built with exceptions;
  // built without them (DICE_NO_EXCEPTIONS), it may end the program instead,
  // as it does on 32-bit ARM.
  bool add(int howMany, int sides);

  // Rolls every die once, in index order. On an empty collection it writes
  // "No Dice have been allocated!\n" to the standard error stream instead.
  // Returns this collection.
  Dice& roll();

  // Returns the sum of all faces now showing, or 0 when empty. The sum is
  // 64-bit because the faces of many large dice can pass INT_MAX.
  [[nodiscard]] long long total() const;

  // Returns the number of dice held.
  [[nodiscard]] int getCount() const { return count; }

  // Stores the sides of die i in out[i] for i in 0..min(capacity,
  // getCount())-1 and touches nothing else; a capacity of zero or below
  // writes nothing.
  // Requires: `out` has room for min(capacity, getCount()) entries.
  void getSides(int* out, int capacity) const;

  // As getSides, with the faces now showing.
  void getValues(int* out, int capacity) const;

  // Writes the faces in index order joined by " + ", then " = " and total(),
  // with no line end; for an empty collection it writes "No Dice have been
  // allocated" instead. The numbers are plain decimal digits whatever the
  // stream's flags, width and locale, which print leaves as they were.
  // Returns this collection.
  const Dice& print(std::ostream& out) const;

  // Returns the number of dice and die arrays that this copy of the model
  // has allocated less those that it has released, whichever collection
  // held them. It is 0 once every collection is gone whose adds and
  // destruction all ran in this copy; a program and each shared library
  // that links the model has a copy of its own, so a collection that one
  // makes and another adds to moves blocks from one count to the other.
  static long long getLiveBlockCount();

 private:
  // Deletes the dice, the last first, then the array, and leaves the
  // collection empty.
  void release();

  int count;
  // Exactly `count` live dice; null until an add, and again once moved from.
  Die** dieArray;
};

}  // namespace dice_model

using dice_model::Dice;

#endif  // DICE_MODEL_DICE_H_
