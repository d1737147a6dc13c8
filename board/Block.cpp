/*
 * Keeps a block's layer and state as text attributes and picks its picture from the pair. setUp
 * must run first, because changeFarm and upLevelFarm do nothing until "curentFrame" exists. Those
 * two and changeState write the new number and then call setFrame, so the picture follows the
 * attributes.
 */
#include "board/Block.h"

#include <cstdio>

bool Block::init() {
    sprite = nullptr;
    return true;
}

void Block::setUp() {
    // A layer count already present is kept, so a block can start partly worn.
    if (!hasAttr(attrs, "curentFrame")) attrs["curentFrame"] = toStr<int>(getAttr<int>("numFrame", 0));
}

void Block::setFrame() {
    char key[64];
    // State 2 with layer 3 reads the attribute "frame2_3". If it is absent the name is empty and
    // the old picture stays.
    std::snprintf(key, sizeof key, "%s%d_%d", "frame", getAttr<int>("currentstate", 1), getAttr<int>("curentFrame", 0));
    showFrame(getAttr<std::string>(key, ""));
}

void Block::changeFarm() {
    if (!hasAttr(attrs, "curentFrame")) return;
    attrs["curentFrame"] = toStr<int>(getAttr<int>("curentFrame", 0) - 1);
    setFrame();
}

void Block::upLevelFarm() {
    if (!hasAttr(attrs, "curentFrame")) return;
    int layer = getAttr<int>("curentFrame", 0);
    if (layer >= getAttr<int>("numFrame", 0)) return;
    attrs["curentFrame"] = toStr<int>(layer + 1);
    setFrame();
}

bool Block::canChangeState() const { return getAttr<int>("numstate", 1) > 1; }

bool Block::canNextState() const {
    if (!canChangeState()) return false;
    if (getAttr<bool>("stateloop", true)) return true;
    return getAttr<int>("currentstate", 0) < getAttr<int>("numstate", 0);
}

bool Block::isLoopState() const { return canChangeState() && getAttr<bool>("stateloop", true); }

bool Block::changeStateAllGroup() const { return canChangeState() && getAttr<bool>("changestateallgroup", true); }

// An absent "statethrough" reads as 0, which never equals a state set by changeState, as those
// start at 1.
bool Block::canThrough() const { return getAttr<int>("statethrough", 0) == getAttr<int>("currentstate", 1); }

bool Block::isStateCheck() const { return getAttr<int>("currentstate", 1) == getAttr<int>("statecheck", 1); }

void Block::changeState() {
    int count = getAttr<int>("numstate", 1);
    if (count < 2) return;
    int state = getAttr<int>("currentstate", 1);
    // With three states this goes 1, 2, 3 and back to 1 when looping; otherwise it stays at 3.
    int next = state < count ? state + 1 : (getAttr<bool>("stateloop", true) ? 1 : count);
    attrs["currentstate"] = toStr<int>(next);
    setFrame();
}

// A falling block counts as ready slightly before it lands, while isReadyNextTurn waits for the
// landing itself.
bool Block::isReadyUpdateTransform() const {
    if (!falls()) return true;
    return fall::closeEnough(sprite, motion, fall::cellCentre());
}
