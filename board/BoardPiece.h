#pragma once
// What every board object but NullObject has: its sprite and its attributes, plus
// the falling movement shared by the objects that glide into their cell.
//
// BoardPiece is a plain helper base (no virtual operations): each object class
// derives from engine::Ref itself and from this for its fields.

#include "board/AttrMap.h"
#include "engine/base/Geometry.h"

#include <string>
#include <string_view>

namespace engine {
class Node;
class Sprite;
}

struct BoardPiece {
    engine::Sprite* sprite = nullptr;
    AttrMap attrs;

    template <typename T>
    T getAttr(std::string_view key, const T& fallback) const { return readAttr<T>(attrs, key, fallback); }

    // Shows the named frame; an empty name keeps the frame the sprite has.
    void showFrame(const std::string& frameName);
    // Shows the frame named by the attribute `key` (nothing when absent or empty).
    void showFrameOf(const std::string& key);

protected:
    BoardPiece() = default;
    ~BoardPiece() = default;
};

// The falling movement: a fixed step of "speed" + "acceleration" points per frame
// toward a target in the cell sprite's space. Both are written as "%.2f" text into
// attrs when a fall starts ("speed" is removed when it ends), and kept beside them as
// the numbers those texts read back, so a frame of a full board parses no text.
namespace fall {

// A fall in numbers. Only start() and step() change it, together with the texts.
struct Motion {
    bool falling = false;    // attrs holds "speed"
    float speed = 0;         // "speed" as its text reads
    float acceleration = 0;  // "acceleration" as its text reads
};

// The centre of a cell sprite (target of every falling object but the gem).
engine::Vec2 cellCentre();

// Starts or restarts a fall: "speed" only when absent, "acceleration" always
// (accel x distance / cell height).
void start(engine::Sprite* sprite, AttrMap& attrs, Motion& motion, const engine::Vec2& target);

// One frame of a fall. A non-positive speed lands the object at once, so bad
// configuration can never leave a piece falling for ever.
void step(engine::Sprite* sprite, AttrMap& attrs, Motion& motion, const engine::Vec2& target);

// At rest, or within twice the base speed of the target.
bool closeEnough(engine::Sprite* sprite, const Motion& motion, const engine::Vec2& target);

// Moves the sprite under `node` at `position` (keeping its z-order); false and no
// change when node already parents it.
bool reparent(engine::Sprite* sprite, engine::Node* node, const engine::Vec2& position);

} // namespace fall

// What the falling pieces share beyond BoardPiece: the numbers of their fall. The cell
// clears them whenever it places the object afresh.
struct MovingPiece : BoardPiece {
    fall::Motion motion;

protected:
    MovingPiece() = default;
    ~MovingPiece() = default;
};

// A board piece with the falling movement: it glides to its cell's centre when moved
// into another cell, unless its "transform" attribute (with the class's default) is false.
template <bool TransformByDefault>
struct FallingPiece : MovingPiece {
    // Moves the sprite under another cell's sprite at `position` and starts the fall;
    // nothing happens when `node` already parents it.
    void updateParentNode(engine::Node* node, const engine::Vec2& position) {
        if (fall::reparent(sprite, node, position)) updateAcceleration();
    }
    void updateAcceleration() {
        if (falls()) fall::start(sprite, attrs, motion, fall::cellCentre());
    }
    // One frame of the fall (an object at rest reads no attribute).
    void update() {
        if (motion.falling && falls()) fall::step(sprite, attrs, motion, fall::cellCentre());
    }

protected:
    FallingPiece() = default;
    ~FallingPiece() = default;
    bool falls() const { return getAttr<bool>("transform", TransformByDefault); }
};
