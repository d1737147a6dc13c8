/*
 * Keeps two independent random sources: a shared Mersenne Twister, and the C generator with an
 * optional replacement. One mutex guards the replacement and the remembered C seed.
 */
#include "engine/base/Random.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace random {

namespace {

struct CState {
    std::mutex mutex;
    std::function<int()> source;
    unsigned lastSeed = 1;  // rand() behaves as if seeded with 1 until srand()
};

CState& cState() {
    static CState state;
    return state;
}

} // namespace

std::mt19937& engine() {
    static std::mt19937 generator;
    return generator;
}

void seed(std::uint32_t value) { engine().seed(value); }

int cRand() {
    std::function<int()> source;
    {
        std::lock_guard<std::mutex> lock(cState().mutex);
        // Copied out so that the source runs without the lock and may itself call cSeed() or
        // setCRandSource().
        source = cState().source;
    }
    return source ? source() : std::rand();
}

void cSeed(unsigned value) {
    {
        std::lock_guard<std::mutex> lock(cState().mutex);
        cState().lastSeed = value;
    }
    // An installed source is unaffected: the seed is recorded and rand() reseeded, but cRand()
    // keeps asking the source.
    std::srand(value);
}

unsigned lastCSeed() {
    std::lock_guard<std::mutex> lock(cState().mutex);
    return cState().lastSeed;
}

void setCRandSource(std::function<int()> source) {
    std::lock_guard<std::mutex> lock(cState().mutex);
    cState().source = std::move(source);
}

void reset() {
    engine().seed(std::mt19937::default_seed);
    setCRandSource(nullptr);
    cSeed(1);
}

} // namespace random
} // namespace engine
