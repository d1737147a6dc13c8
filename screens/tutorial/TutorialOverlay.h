#pragma once
// The build the in-level and booster tutorials share: an inverted clipping node that
// darkens everything except the holes in its stencil ("black.png" sprites scaled to the
// lit shapes), the pointing hand "handTutItem.png" and the message panel of
// "cos/game_ui/layer_tutorial_tut.csb" with its text "_text_message".

#include "engine/base/Geometry.h"

namespace engine {
class Action;
class ClippingNode;
class Node;
class Sprite;
namespace ui {
class Text;
}
} // namespace engine

namespace tutorial_overlay {

extern const char* const kMessageLayout;
constexpr int kDarkTag = 1;

struct Parts {
    engine::ClippingNode* clipper = nullptr;
    engine::Node* stencil = nullptr;
    engine::Sprite* hand = nullptr;
    engine::Node* tutLayout = nullptr;
    engine::ui::Text* messageText = nullptr;  // null (logged once) when the layout lacks it
};

// Builds the parts as children of `owner`: the clipper at depth 0, the hand (anchor
// (0.5, 0), hidden) at depth 10 and the message layout (timeline started) at depth 2.
Parts build(engine::Node* owner);

// The dark overlay under the clipper (tag kDarkTag, opacity 150, anchor (0, 0)), sized to
// `size`; a previous one is replaced.
engine::Sprite* setDarkOverlay(engine::ClippingNode* clipper, const engine::Size& size);

// Fades the overlay in from 0 to 200 over 0.3 s.
void fadeDarkIn(engine::ClippingNode* clipper);

// A hole of `size` centred at `position` in the clipper's space.
void addHole(engine::Node* stencil, const engine::Vec2& position, const engine::Size& size);

// The hand's bob where it points: up 20 points and back, 0.3 s each way, eased, forever.
engine::Action* handBob();

// Where `target` stands (its position in its parent) in the space of `owner`.
engine::Vec2 placeIn(const engine::Node* owner, const engine::Node* target);

} // namespace tutorial_overlay
