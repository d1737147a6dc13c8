#pragma once
// Keys the game reacts to. The desktop backend maps Escape and Backspace to BACK.

namespace engine {

enum class KeyCode {
    NONE,
    BACK,
    MENU,
    ENTER,
    SPACE,
    LEFT,
    RIGHT,
    UP,
    DOWN,
};

} // namespace engine
