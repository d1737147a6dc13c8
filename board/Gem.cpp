/*
 * Draws a gem from its state and attributes, pulses it while selected and moves it towards its
 * resting place. updateParentNode puts the sprite under another node and starts the fall, update
 * advances it once per frame, and motion tells the rest of the code whether it is still going. The
 * same update runs the timer that delays a return to the default picture. setup adds to the
 * existing colour parts, so a reused gem needs reset first, then its new attributes and ids.
 */
#include "board/Gem.h"

#include "board/MTile.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "services/GameConstants.h"

#include <cmath>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// Rotation of the diagonal kinds; 0 for everything else.
int gunAngle(std::string_view state) {
    // Views compare the length first: most gems are no gun and leave at once.
    if (state == "gun_45"sv) return 45;
    if (state == "gun_135"sv) return 135;
    if (state == "gun_225"sv) return 225;
    if (state == "gun_315"sv) return 315;
    // Marks a state that is no diagonal gun; callers test for 0 or more, so returning 0 would
    // count as a gun.
    return -1;
}

void showFrame(engine::Sprite* sprite, const AttrMap& attrs, const std::string& key) {
    auto it = attrs.find(key);
    if (sprite && it != attrs.end() && !it->second.empty()) sprite->setSpriteFrame(it->second);
}

} // namespace

bool Gem::init() {
    sprite = nullptr;
    label = nullptr;
    readyRemove = false;
    ereaseBySpecialGem = false;
    return true;
}

void Gem::reset() {
    ids.clear();
    // The parts are detached while the list still holds them; clearing the list alone would leave
    // them as children of the reused sprite.
    for (engine::Sprite* part : subSprites) part->removeFromParentAndCleanup(true);
    subSprites.clear();
    passedTele = false;
    readyRemove = false;
    ereaseBySpecialGem = false;
    frameTimer = 0;
    motion = fall::Motion{};  // the placing code gives it fresh attributes without "speed"
    dropLabel();
}

void Gem::dropLabel() {
    if (!label) return;
    label->removeFromParentAndCleanup(true);
    label->release();
    label = nullptr;
}

void Gem::setup() {
    // An empty colour list would divide by zero below; it simply has no parts.
    if (!isTypeConnectMultiGem() || ids.empty() || !sprite) return;
    // Three colours give 120 degrees, so parts at 0, 120 and 240. The division drops the
    // remainder: seven colours give 51 and leave a slightly wider last gap.
    int stepDegrees = 360 / static_cast<int>(ids.size());
    int angle = 0;
    for (const std::string& id : ids) {
        std::string frame = readAttr<std::string>(attrs, "child" + id, "");
        if (frame.empty()) continue;
        engine::Sprite* part = engine::Sprite::createWithSpriteFrameName(frame);
        if (!part) part = engine::Sprite::create();
        sprite->addChild(part);
        part->setPosition(MTile::_tileSize.width / 2, MTile::_tileSize.height / 2);
        part->setRotation(static_cast<float>(angle));
        subSprites.pushBack(part);
        // Reached just for ids with a frame name, so a skipped colour leaves its gap at the end,
        // not between parts.
        angle += stepDegrees;
    }
}

void Gem::updateFrameDefault() {
    if (!sprite) return;
    int angle = gunAngle(state);
    if (angle >= 0) {
        // Turned about the picture's centre, so the gem stays in its cell; the sprite
        // keeps its bottom-centre anchor and resting place for the fall and the rules.
        sprite->setRotationCentre({0.5f, 0.5f});
        sprite->setRotation(static_cast<float>(angle));
        showFrame(sprite, attrs, "gun");
    } else {
        // The sprite may have shown a gun before, so its turn has to be undone along with the
        // picture.
        sprite->clearRotationCentre();
        sprite->setRotation(0);
        showFrame(sprite, attrs, state);
    }
    if (state == "bom1" || state == "bom2") {
        if (!label) addLabel();
        if (label) label->setString(readAttr<std::string>(attrs, "numBomb", ""));
    }
}

void Gem::setFrameDefault(float delay) {
    if (sprite && sprite->getActionByTag(kSelectActionTag)) {
        sprite->stopActionByTag(kSelectActionTag);
        // The further the pulse has stretched the gem, the longer the way back: a scale of 0.95
        // takes 0.1 seconds.
        float duration = std::fabs(sprite->getScaleX() - 1.0f) * 2.0f;
        engine::Action* back = engine::ScaleTo::create(duration, 1.0f, 1.0f);
        back->setTag(kSelectActionTag);
        sprite->runAction(back);
    }
    // A positive delay is in seconds and keeps the present picture until update has counted it
    // down.
    if (delay <= 0)
        updateFrameDefault();
    else
        frameTimer = delay;
}

void Gem::setFrameSelect() {
    if (!sprite) return;
    showFrame(sprite, attrs, "select");
    // The scale-back carries the same tag as the pulse, so this ends either one before a new pulse
    // starts scaling the sprite.
    sprite->stopActionByTag(kSelectActionTag);
    auto pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.95f, 1.05f), engine::ScaleTo::create(0.5f, 1.05f, 0.95f), nullptr));
    pulse->setTag(kSelectActionTag);
    sprite->runAction(pulse);
}

void Gem::addLabel() {
    if (!sprite) return;
    label = engine::ui::Text::create("", FONT_GEM_LABEL, 32);
    if (!label) return;
    label->retain();
    label->setTextColor(engine::Rgba{0, 0, 0, 255});
    sprite->addChild(label);
    label->setPosition(MTile::_tileSize.width * GEM_LABEL_ANCHOR.x, MTile::_tileSize.height * GEM_LABEL_ANCHOR.y);
}

void Gem::changeAttrBase(const std::string& name) {
    std::string oldName = readAttr<std::string>(attrs, "name", "");
    // The old entry's keys go first, so those the new entry lacks do not linger; keys outside the
    // old entry survive unless the new one overwrites them.
    for (const auto& entry : MTile::getParamTileByName("gem", oldName)) attrs.erase(entry.first);
    for (const auto& entry : MTile::getParamTileByName("gem", name)) attrs[entry.first] = entry.second;
    setFrameDefault(0);
    ids.assign(1, name);
}

void Gem::reduceBombValue() {
    attrs["numBomb"] = toStr<int>(readAttr<int>(attrs, "numBomb", 0) - 1);
    if (label) label->setString(attrs["numBomb"]);
}

// The anchor is scaled by the cell size, so a cell 80 wide with anchor (0.5, 0) gives (40, 0).
engine::Vec2 Gem::restingPlace() const {
    engine::Vec2 anchor = sprite ? sprite->getAnchorPoint() : engine::Vec2{0.5f, 0.0f};
    return {MTile::_tileSize.width * anchor.x, MTile::_tileSize.height * anchor.y};
}

void Gem::update() {
    fall::step(sprite, attrs, motion, restingPlace());
    if (frameTimer > 0) {
        // Takes a sixtieth of a second off per call, whatever time really passed, so a delay of
        // 0.5 lasts about 30 calls.
        frameTimer = static_cast<float>(static_cast<double>(frameTimer) - 1.0 / 60.0);
        if (frameTimer <= 0) {
            frameTimer = 0;
            updateFrameDefault();
        }
    }
}

void Gem::updateAcceleration() { fall::start(sprite, attrs, motion, restingPlace()); }

void Gem::updateParentNode(engine::Node* node, const engine::Vec2& start) {
    // A sprite already under this node keeps its place and its current fall.
    if (fall::reparent(sprite, node, start)) updateAcceleration();
}

bool Gem::isReadyUpdateTransform() const { return fall::closeEnough(sprite, motion, restingPlace()); }

bool Gem::isTypeGun() const { return gunAngle(state) >= 0; }
