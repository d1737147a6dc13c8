#pragma once
// A collectable piece that falls with the gems (mission "item").

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class Item final : public engine::Ref, public FallingPiece<true> {
public:
    bool passedTele = false;
    int teleGroup = 0;

    static Item* create() { return new Item(); }
    bool init() { sprite = nullptr; return true; }
    void reset() { passedTele = false; }
    void setUp() {}
    void setFrame() { showFrame(getAttr<std::string>("frame", "")); }

    // Does not look at "transform": an item that never got a speed is settled anyway.
    bool isReadyUpdateTransform() const { return fall::closeEnough(sprite, motion, fall::cellCentre()); }
};
