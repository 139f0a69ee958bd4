#ifndef DICE_MODEL_RANDOM_SOURCE_H_
#define DICE_MODEL_RANDOM_SOURCE_H_

// The model's names live in the namespace dice_model, so that a program's own
// Die, Dice or RandomSource elsewhere, or its own namespace dice, is simply
// another name; the using-declarations below let callers name them
// unqualified, and a program's own class of the same name beside them fails
// to compile.
namespace dice_model {

// The source of die faces: a thin wrapper over the C library's
// pseudo-random generator, whose state it stands for. It holds no data.
class RandomSource {
 public:
  // Seeds the generator from the calendar clock (seconds since the epoch,
  // keeping the low 32 bits) unless this copy of the model has seeded it
  // already. Each copy seeds once, here or at its first roll, whichever
  // comes first, and never again. A std::srand of the caller's own stands
  // when it comes after that seed (in main, say), and is replaced when it
  // comes before it (in a static initialiser that runs before this one).
  //
  // Where the C library keeps a generator per thread (Windows), each
  // thread's is seeded from the clock at that thread's first roll, so the
  // faces change from run to run on whichever one thread uses the model.
  // There a thread's own std::srand stands only after its first roll, and
  // threads that first roll within the same second roll the same sequence.
  RandomSource() noexcept;

  RandomSource(const RandomSource&) = delete;
  RandomSource& operator=(const RandomSource&) = delete;

  // Returns one face in 1..sides, after seeding the generator if it is not
  // yet. Where one draw covers the faces (sides - 1 <= RAND_MAX, every int
  // on glibc), it is that draw reduced by remainder, rand() % sides + 1.
  // For wider dice on a narrower generator it combines as many draws as the
  // range needs, as digits in base RAND_MAX + 1, and reduces that value.
  //
  // The remainder favours low faces: of the R values reduced (R is
  // RAND_MAX + 1, or a power of it where draws combine), faces
  // 1..R % sides come from R / sides + 1 values each and the rest from
  // R / sides. So a low face is (q + 1) / q times as likely as a high one,
  // q = R / sides: at most 1.001 times for dice of up to R / 1000 sides
  // (about 2 million on glibc, 32 on Windows), and twice for dice of more
  // than R / 2 sides.
  // Requires: sides >= 1.
  int roll(int sides);
};

// The only instance in each copy of the model. It is constructed during the
// dynamic initialisation of static objects, so the generator is seeded
// before main runs, and before the first roll even when a collection is made
// and rolled by another file's static initialiser.
extern RandomSource randomSource;

}  // namespace dice_model

using dice_model::RandomSource;
using dice_model::randomSource;

#endif  // DICE_MODEL_RANDOM_SOURCE_H_
