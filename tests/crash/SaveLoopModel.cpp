#include "SaveLoopModel.h"

namespace save_loop {

std::string key(int k) {
    // Every third key begins with a digit, as the game's daily keys do.
    return (k % 3 == 0 ? std::to_string(k) + "crashkey" : "crash_key_" + std::to_string(k));
}

bool changes(int k, int g) { return g > 0 && g % (1 + k % 4) == 0; }

std::string value(int k, int g) {
    return std::to_string(g) + ":" + std::to_string(k) + ":" + std::string(static_cast<size_t>((g * 7 + k) % 60), 'x');
}

std::string valueAfter(int k, int g) {
    for (int at = g; at > 0; --at) {
        if (changes(k, at)) return value(k, at);
    }
    return std::string();
}

} // namespace save_loop
