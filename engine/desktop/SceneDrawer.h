#pragma once
// Walks a scene in draw order (children with z < 0, the node, children with z >= 0;
// invisible nodes skipped with their subtree) and hands each node's drawing to the
// renderer. Labels are drawn by the text drawer; clipping nodes wrap their content in
// the renderer's clip calls; every other node draws itself (Node::draw).

#include "engine/scene/Transform.h"

namespace engine {

class Node;

namespace desktop {

class SdlRenderer;
class TextDrawer;

// One frame: beginFrame, the whole tree of `root`, endFrame. A null root gives an
// empty (cleared) frame.
void drawFrame(Node* root, SdlRenderer& renderer, TextDrawer& text);

// The subtree of `node` with its parent's node-to-world transform (no frame calls).
void drawNode(Node* node, const Transform& parentToWorld, SdlRenderer& renderer, TextDrawer& text);

} // namespace desktop
} // namespace engine
