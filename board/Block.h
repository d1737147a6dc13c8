#pragma once
// An obstacle worn down layer by layer ("curentFrame" counts down from "numFrame"),
// optionally cycling through numbered states with their own layer pictures.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

class Block final : public engine::Ref, public FallingPiece<false> {
public:
    bool passedTele = false;
    int teleGroup = 0;

    static Block* create() { return new Block(); }
    bool init();
    void reset() { passedTele = false; }
    void setUp();
    void setFrame();

    void changeFarm();
    void upLevelFarm();
    bool canChangeState() const;
    bool canNextState() const;
    bool isLoopState() const;
    bool changeStateAllGroup() const;
    bool canThrough() const;
    bool isStateCheck() const;
    void changeState();

    bool isReadyUpdateTransform() const;
    bool isReadyNextTurn() const { return !motion.falling; }
};
