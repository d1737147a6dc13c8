#pragma once
// Readers of what the visual nodes show, for tests and scripted runs: the text of a
// label or text widget, the picture name of a sprite or image widget, and whether a
// widget is shown and enabled. installVisualDescriber() makes harness::dumpTree print
// them next to each node.

#include <string>

namespace engine {
class Node;
}

namespace visual {

// Text of a Label, ui::Text, ui::TextBMFont or the title of a ui::Button; "" otherwise.
std::string textOf(const engine::Node* node);
// Picture name: a sprite's frame name (or image file), an image view's or loading
// bar's picture, a button's current picture (pressed/disabled fall back to normal),
// a panel's backdrop picture; "" otherwise.
std::string frameNameOf(const engine::Node* node);
// False for a widget that is disabled; true for any other node.
bool isEnabled(const engine::Node* node);
// The widget takes touches now: enabled, touch-enabled, and shown with all ancestors.
bool isTouchable(const engine::Node* node);
// The node and all its ancestors are visible (whether or not it is in a scene).
bool isVisibleInTree(const engine::Node* node);
// Kind name ("Sprite", "Button", "Text", ...; "Node" for anything else).
std::string kindOf(const engine::Node* node);

// "Button text=\"Play\" frame=btn.png disabled" and the like (kind first).
std::string describe(const engine::Node* node);
// Installs describe() as harness::dumpTree's describer (resetEngine removes it).
void installVisualDescriber();

// Empties the render caches (textures, frames, fonts, capture backend).
void resetVisualState();

} // namespace visual
