#pragma once
// A two-phase cell object: "preactive" counts down to 0, then "active" collects up
// to "numexplosive". Its label shows the countdown or the collected count.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

namespace engine::ui {
class Text;
}

class Bottle final : public engine::Ref, public BoardPiece {
public:
    engine::ui::Text* label = nullptr;

    static Bottle* create() { return new Bottle(); }
    bool init();
    void reset() {}
    void setUp() { attrs["curentFrame"] = toStr<int>(getAttr<int>("numFrame", 0)); }
    void setFrame();
    void addLabel();

    bool isActive() const { return getAttr<std::string>("state", "") == "active"; }
    bool isCollectFull() const { return getAttr<int>("numcollect", 0) >= getAttr<int>("numexplosive", 0); }
    void reduceInPreActiveState(int n);
    void collectInActiveState(int n);
};
