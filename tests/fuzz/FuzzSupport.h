#pragma once
// What every fuzz target shares: a quiet log, the engine's files pointed at the
// shipped Resources, and the fuzzer's bytes as text.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process: the engine log goes nowhere (readers log every fault they meet),
// the resource root is the shipped Resources folder, and the clock and randomness are
// pinned so every run of an input does the same.
void startEngine();

// A fresh writable directory of this process (created once, emptied on each call).
const std::string& freshWritableDirectory();

// The input as the file `name` of the fresh writable directory, which the engine's
// writable path then names.
void writeInputFile(const std::string& name, const uint8_t* data, size_t size);

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Frees what the last input left in the autorelease pool and the texture cache.
void drainPool();

} // namespace fuzz
