#pragma once
// Keys the game reacts to. On a phone the host sends BACK and MENU; the desktop backend
// maps its keyboard to these (Escape and Backspace are BACK, see engine/docs/desktop.md)
// and keys without a code here are not delivered.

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
    PAGE_UP,
    PAGE_DOWN,
};

} // namespace engine
