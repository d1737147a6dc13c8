/*
 * Keeps what is left of a cage in "curentFrame" and redraws from it, as a number for a counter
 * cage or a picture for a layered one. For a counter, reduceFrameFake records the pending damage
 * and lowers just the label, then reduceFrame subtracts it for good, so the preview has to come
 * first. changeFarm removes one layer from the other kind.
 */
#include "board/Cage.h"

#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "services/GameConstants.h"

#include <algorithm>
#include <cstdio>

bool Cage::init() {
    sprite = nullptr;
    label = nullptr;
    return true;
}

void Cage::setFrame() {
    int value = getAttr<int>("curentFrame", 0);
    if (isCounter()) {
        if (!label) addLabel();
        showFrame(getAttr<std::string>("frame", ""));
        if (label) label->setString(toStr<int>(value));
        return;
    }
    // A label left from use as a counter would otherwise stay on top of the layer picture.
    dropLabel();
    char key[48];
    // A value of 2 looks up "frame2"; a missing or empty entry keeps the present picture.
    std::snprintf(key, sizeof key, "%s%d", "frame", value);
    showFrame(getAttr<std::string>(key, ""));
}

void Cage::addLabel() {
    if (!sprite) return;
    label = engine::ui::TextBMFont::create("", FONT_CAGE_LABEL);
    if (!label) return;
    label->retain();
    label->setScale(1.2f);
    sprite->addChild(label);
    label->setPosition(MTile::_tileSize.width / 2 - 5, MTile::_tileSize.height / 2);
}

void Cage::dropLabel() {
    if (!label) return;
    label->removeFromParent();
    label->release();
    label = nullptr;
}

void Cage::changeFarm() {
    if (isCounter() || !getAttr<bool>("destroy", true) || !hasAttr(attrs, "curentFrame")) return;
    attrs["curentFrame"] = toStr<int>(getAttr<int>("curentFrame", 0) - 1);
    setFrame();
}

void Cage::reduceFrameFake(int n) {
    if (!isCounter() || !getAttr<bool>("destroy", true) || !hasAttr(attrs, "curentFrame")) return;
    if (n < 1)
        attrs.erase("reduceFake");
    else
        attrs["reduceFake"] = toStr<int>(n);
    // The preview may come before any redraw made the label (a pooled cage, rules
    // that preview first): make it here rather than write through a null label.
    if (!label) addLabel();
    // With "curentFrame" 5, n = 2 shows 3 and n = 7 shows 0, while the attribute stays 5.
    if (label) label->setString(toStr<int>(std::max(getAttr<int>("curentFrame", 0) - n, 0)));
}

void Cage::reduceFrame() {
    if (!isCounter() || !getAttr<bool>("destroy", true) || !hasAttr(attrs, "curentFrame")) return;
    int damage = getAttr<int>("reduceFake", 0);
    // The damage is erased once applied, so a repeated call stops here.
    if (damage <= 0) return;
    attrs["curentFrame"] = toStr<int>(getAttr<int>("curentFrame", 0) - damage);
    attrs.erase("reduceFake");
    setFrame();
}

bool Cage::isReadyUpdateTransform() const {
    if (!falls()) return true;
    return fall::closeEnough(sprite, motion, fall::cellCentre());
}
