#pragma once
// A piece the rules make run (state "active"). It has a falling movement that the
// board never drives: the cell tick skips it.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class Jumper final : public engine::Ref, public FallingPiece<true> {
public:
    static Jumper* create() { return new Jumper(); }
    bool init() { sprite = nullptr; return true; }
    void reset() {}
    void setUp() {}
    void setFrame() { showFrameOf(getAttr<std::string>("state", "")); }

    // Moves the sprite under `node`, keeping its place on screen (it hides the
    // positioned form: a jumper has only this one).
    void updateParentNode(engine::Node* node);
};
