#pragma once
// The booster tutorial of the level-goal popup, for a level whose map names one (a booster
// key and a message): it gives one booster of that key, dims the screen around that
// booster's button with a bobbing hand and the message, and once the booster is marked
// moves the light and the hand to the play button. The goal popup builds it hidden, wires
// it to the row and its play button, and hides it on play. The overlay is the build the
// tutorials share (tutorial/TutorialOverlay.h).

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class ClippingNode;
class Sprite;
namespace ui {
class Text;
}
} // namespace engine

class SelectBooster;

class TutorialBooster : public engine::Node {
public:
    static const char* const kLayout;
    static constexpr int kOverlayTag = 1;  // the dark overlay under the clipper
    static constexpr int kHoleTag = 123;

    bool init() override;

    // Adds the dark overlay and goes back to the first step.
    void setup();
    // The first step, at a booster button (one booster given); with no button it hides.
    void showItemBoost(engine::Node* boosterButton);
    // The second step, at the play button (only after the first step ran).
    void showPlayButton();
    // Nothing: the goal popup hides the tutorial by making it invisible.
    void hide() {}

    std::string itemKey;
    // Shown as it is (not a text key).
    std::string message;
    engine::ClippingNode* clipper = nullptr;  // a child, inverted
    engine::Node* stencil = nullptr;          // the clipper's; at most one hole
    engine::Sprite* hand = nullptr;           // a child
    engine::ui::Text* messageText = nullptr;  // under tutLayout
    engine::Node* tutLayout = nullptr;        // a child
    engine::Node* playButton = nullptr;       // the goal popup's, not owned
    bool atPlayStep = false;
    SelectBooster* selectBooster = nullptr;   // not owned

private:
    void pointHandAt(const engine::Vec2& p);
};
