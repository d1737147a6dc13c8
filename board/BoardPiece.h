#pragma once
// What every board object but NullObject has: its sprite and its attributes, plus
// the falling movement shared by the objects that glide into their cell.
//
// BoardPiece is a plain helper base (no virtual operations): each object class
// derives from engine::Ref itself and from this for its fields.

#include "board/AttrMap.h"
#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Node;
class Sprite;
}

struct BoardPiece {
    engine::Sprite* sprite = nullptr;
    AttrMap attrs;

    template <typename T>
    T getAttr(const std::string& key, const T& fallback) const { return readAttr<T>(attrs, key, fallback); }

    // Shows the named frame; an empty name keeps the frame the sprite has.
    void showFrame(const std::string& frameName);
    // Shows the frame named by the attribute `key` (nothing when absent or empty).
    void showFrameOf(const std::string& key);

protected:
    BoardPiece() = default;
    ~BoardPiece() = default;
};

// The falling movement: a fixed step of "speed" + "acceleration" points per frame
// toward a target in the cell sprite's space, both kept as "%.2f" text in attrs.
namespace fall {

// The centre of a cell sprite (target of every falling object but the gem).
engine::Vec2 cellCentre();

// Starts or restarts a fall: "speed" only when absent, "acceleration" always
// (accel x distance / cell height).
void start(engine::Sprite* sprite, AttrMap& attrs, const engine::Vec2& target);

// One frame of a fall. A non-positive speed lands the object at once, so bad
// configuration can never leave a piece falling for ever.
void step(engine::Sprite* sprite, AttrMap& attrs, const engine::Vec2& target);

// At rest, or within twice the base speed of the target.
bool closeEnough(engine::Sprite* sprite, const AttrMap& attrs, const engine::Vec2& target);

// Moves the sprite under `node` at `position` (keeping its z-order); false and no
// change when node already parents it.
bool reparent(engine::Sprite* sprite, engine::Node* node, const engine::Vec2& position);

} // namespace fall

// A board piece with the falling movement: it glides to its cell's centre when moved
// into another cell, unless its "transform" attribute (with the class's default) is false.
template <bool TransformByDefault>
struct FallingPiece : BoardPiece {
    // Moves the sprite under another cell's sprite at `position` and starts the fall;
    // nothing happens when `node` already parents it.
    void updateParentNode(engine::Node* node, const engine::Vec2& position) {
        if (fall::reparent(sprite, node, position)) updateAcceleration();
    }
    void updateAcceleration() {
        if (falls()) fall::start(sprite, attrs, fall::cellCentre());
    }
    // One frame of the fall.
    void update() {
        if (falls()) fall::step(sprite, attrs, fall::cellCentre());
    }

protected:
    FallingPiece() = default;
    ~FallingPiece() = default;
    bool falls() const { return getAttr<bool>("transform", TransformByDefault); }
};
