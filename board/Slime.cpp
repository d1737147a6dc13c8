/*
 * Draws a slime from its attributes: setUp starts the frame counter at numFrame, and changeFarm
 * lowers it by one and shows the matching "frame" attribute.
 */
#include "board/Slime.h"

#include <cstdio>

bool Slime::init() {
    sprite = nullptr;
    return true;
}

void Slime::setUp() {
    // A curentFrame already in the attributes is kept.
    if (!hasAttr(attrs, "curentFrame")) attrs["curentFrame"] = toStr<int>(getAttr<int>("numFrame"));
}

void Slime::setFrame() {
    char key[48];
    std::snprintf(key, sizeof key, "%s%d", "frame", getAttr<int>("curentFrame"));
    showFrame(getAttr<std::string>(key));
}

void Slime::changeFarm() {
    if (!hasAttr(attrs, "curentFrame")) return;
    attrs["curentFrame"] = toStr<int>(getAttr<int>("curentFrame") - 1);
    setFrame();
}
