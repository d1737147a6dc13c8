// Node lookup helpers of services/Helpers.h.
#include "services/Helpers.h"

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <list>

// Follows one child tag per level; an empty tag list returns the start node itself.
engine::Node* getNodeByTagsPath(engine::Node* node, const std::vector<int>& tags) {
    for (int tag : tags) {
        if (!node) return nullptr;
        node = node->getChildByTag(tag);
    }
    return node;
}

engine::Node* getNodeByPath(engine::Node* node, const std::string& path) {
    std::list<std::string> pieces;
    split(pieces, path, '/');
    const bool fromScene = !path.empty() && path[0] == '/';
    for (const std::string& piece : pieces) {
        // This also covers paths from the scene, so they need a non-null start node.
        if (!node) return nullptr;
        if (piece.empty()) {
            // "/a" splits into an empty piece and "a", and the empty piece is what jumps to the
            // scene. In "/a//b" the second empty piece jumps there again, so b is looked up under
            // the scene.
            if (fromScene) {
                engine::Node* scene = node->getScene();
                // A node outside any scene falls back to the running one.
                node = scene ? scene : engine::Director::getInstance()->getRunningScene();
            } else {
                node = node->getChildByName(piece);
            }
        } else if (piece == ".") {
            // stays
        } else if (piece == "..") {
            node = node->getParent();
        } else {
            node = node->getChildByName(piece);
        }
    }
    return node;
}

bool checkPointInNode(engine::Node* node, const engine::Vec2& point, int) {
    if (!node) return false;
    // The walk starts at the node itself, and one hidden ancestor is enough to reject the point.
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    const engine::Rect box = node->getBoundingBox();
    // Strict comparisons mean a box of zero width or height holds no point.
    return point.x > box.getMinX() && point.x < box.getMaxX() && point.y > box.getMinY() &&
           point.y < box.getMaxY();
}
