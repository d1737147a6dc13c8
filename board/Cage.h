#pragma once
// A cover over a cell. A layered cage ("runNumber" false) shows one picture per layer
// left; a counter cage ("runNumber" true) shows a number that a chain's preview
// ("reduceFake") lowers on screen before the damage is applied.

#include "board/BoardPiece.h"
#include "engine/base/Ref.h"

namespace engine::ui {
class TextBMFont;
}

class Cage final : public engine::Ref, public FallingPiece<false> {
public:
    engine::ui::TextBMFont* label = nullptr;

    static Cage* create() { return new Cage(); }
    bool init();
    void reset() {}
    void setUp() { attrs["curentFrame"] = toStr<int>(getAttr<int>("numFrame", 0)); }
    void setFrame();
    void addLabel();

    void changeFarm();
    void reduceFrameFake(int n);
    void reduceFrame();

    bool isReadyUpdateTransform() const;

private:
    bool isCounter() const { return getAttr<bool>("runNumber", false); }
    void dropLabel();
};
