#pragma once
// What the level-lost and level-won screens share beyond the popup shape: the replay step
// (restart on the same board with the goal popup, then the interstitial rule), the
// count-up's start 1.0 s after entering, and the analytics name of early levels.

#include <string>

namespace engine {
class Node;
namespace ui {
class LabelWidget;
}
} // namespace engine

namespace result_screen {

// The count-up key and its first delay.
extern const char* const kCountUpKey;
constexpr float kCountUpDelay = 1.0f;

// Restarts the running level on the same board and opens its goal popup; then the
// interstitial when the level number reaches the remote minimum.
void replayLevel(int levelNumber);

// "LAYER_GAMEOVER_LEVEL_3" for levels up to 9; "" above.
std::string earlyLevelEvent(const char* prefix, int levelNumber);

// Shows `value` in the label (a missing label is skipped).
void showNumber(engine::ui::LabelWidget* label, int value);

} // namespace result_screen
