#pragma once
// Randomness seams. All game code draws from these instead of creating its own
// generators or calling rand()/srand() directly, so tests can make runs repeatable.

#include <cstdint>
#include <functional>
#include <random>

namespace engine {
namespace random {

// The one shared 32-bit Mersenne Twister (default-seeded until seed() is called).
std::mt19937& engine();
void seed(std::uint32_t value);

// The C generator behind rand()/srand(). cRand() answers rand() unless a source is
// installed; cSeed() calls srand() and remembers the seed.
int cRand();
void cSeed(unsigned value);
unsigned lastCSeed();
// Replaces rand() for tests; nullptr restores rand().
void setCRandSource(std::function<int()> source);

// Back to the production state: default-seeded engine, rand() as the C source.
void reset();

} // namespace random
} // namespace engine
