#pragma once
// An enemy piece: states "nornal", "stun" and "wait"; it falls like a gem.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class Enemy final : public engine::Ref, public FallingPiece<true> {
public:
    static Enemy* create() { return new Enemy(); }
    bool init() { sprite = nullptr; return true; }
    void reset() {}
    void setUp() {}
    void setFrame() { showFrameOf(getAttr<std::string>("state", "")); }
};
