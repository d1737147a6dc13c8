#pragma once
// One end of a teleport: state "in" (pieces enter) or "out"; ends pair by "group".

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class Tele final : public engine::Ref, public BoardPiece {
public:
    static Tele* create() { return new Tele(); }
    bool init() { sprite = nullptr; return true; }
    void reset() {}
    void setUp() {}
    void setFrame() { showFrameOf(getAttr<std::string>("state", "")); }
};
