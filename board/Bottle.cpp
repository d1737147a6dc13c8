/*
 * Draws the bottle from its attributes and carries it from countdown to collecting by editing
 * them. Each count change is written to attrs before setFrame redraws, so the label just mirrors
 * attrs.
 */
#include "board/Bottle.h"

#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "services/GameConstants.h"

bool Bottle::init() {
    sprite = nullptr;
    label = nullptr;
    return true;
}

void Bottle::setFrame() {
    int count = getAttr<int>("curentFrame", 0);
    if (!label) addLabel();
    // The state's value is itself the key of the frame name, so "active" shows the frame stored
    // under "active".
    showFrame(getAttr<std::string>(getAttr<std::string>("state", ""), ""));
    if (!label) return;
    if (getAttr<std::string>("state", "") == "preactive")
        label->setString(toStr<int>(count));
    else
        label->setString(getAttr<std::string>("numcollect", ""));
    label->setVisible(true);
}

void Bottle::addLabel() {
    if (!sprite) return;
    label = engine::ui::Text::create("", FONT_BOTTLE_LABEL, 40);
    if (!label) return;
    label->retain();
    label->setTextColor(engine::Rgba{0, 0, 0, 255});
    sprite->addChild(label);
    label->setPosition(MTile::_tileSize.width / 2, MTile::_tileSize.height / 2);
}

void Bottle::reduceInPreActiveState(int n) {
    if (isActive()) return;
    int count = getAttr<int>("curentFrame", 0);
    // Switched before the redraw, so a count of 3 with n = 3 already shows "numcollect" rather
    // than 0.
    if (count - n <= 0) attrs["state"] = "active";
    attrs["curentFrame"] = toStr<int>(count - n);
    setFrame();
}

void Bottle::collectInActiveState(int n) {
    if (!isActive()) return;
    attrs["numcollect"] = toStr<int>(getAttr<int>("numcollect", 0) + n);
    setFrame();
}
