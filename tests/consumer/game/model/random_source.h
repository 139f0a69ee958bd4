#ifndef MODEL_RANDOM_SOURCE_H_
#define MODEL_RANDOM_SOURCE_H_

// The game's own random source, in a folder and under a guard named as a
// game's model most likely names them. The dice model's headers must find
// neither this file nor its guard in their way.
namespace game {

constexpr int kDefaultSides = 12;

}  // namespace game

#endif  // MODEL_RANDOM_SOURCE_H_
