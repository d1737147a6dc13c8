#pragma once
// What the saving child writes in each generation, shared by the child and the test
// that checks the file after each kill. Key k changes in the generations that its
// period divides, so a save writes only some keys and the file must still hold, for
// one generation G, every key's value of the last generation up to G that changed it.

#include <string>

namespace save_loop {

constexpr int kKeys = 40;
constexpr const char* kGenerationKey = "generation";

std::string key(int k);
// Whether generation g changes key k.
bool changes(int k, int g);
// Key k's value as written in generation g (lengths vary from generation to generation).
std::string value(int k, int g);
// The value key k holds after generation g; "" when no generation up to g changed it.
std::string valueAfter(int k, int g);

} // namespace save_loop
