#ifndef MODEL_RANDOM_SOURCE_H_
#define MODEL_RANDOM_SOURCE_H_

// The process-wide source of die faces: a thin wrapper over the C library's
// pseudo-random generator, whose state it stands for. It holds no data.
class RandomSource {
 public:
  // Seeds the generator from the calendar clock (seconds since the epoch,
  // keeping the low 32 bits) unless this copy of the model has seeded it
  // already. Each copy of the model in a process (a program and a shared
  // library that each link it, say) seeds once, here or at its first roll,
  // whichever comes first, and never again: so one copy's faces come from
  // one sequence, and a second copy restarts the shared generator from the
  // clock. A std::srand of the caller's own stands when it comes later (in
  // main, say), and is replaced when it comes first (in a static initialiser
  // that runs before this one).
  RandomSource() noexcept;

  RandomSource(const RandomSource&) = delete;
  RandomSource& operator=(const RandomSource&) = delete;

  // Returns one face in 1..sides, after seeding the generator if this copy
  // of the model has not yet. It is one draw reduced by remainder whenever
  // sides - 1 <= RAND_MAX (every int on glibc); for wider dice on a narrower
  // generator it combines as many draws as the range needs, and reduces
  // that value by remainder. The small bias toward low faces is accepted.
  // Requires: sides >= 1.
  int roll(int sides);
};

// The only instance in each copy of the model. It is constructed during the
// dynamic initialisation of static objects, so the generator is seeded
// before main runs, and before the first roll even when a collection is made
// and rolled by another file's static initialiser.
extern RandomSource randomSource;

#endif  // MODEL_RANDOM_SOURCE_H_
