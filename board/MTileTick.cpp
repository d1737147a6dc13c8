// The cell's per-frame tick: erase timers (a gem goes in two steps), then, with
// nothing pending, one movement step of its objects and the glide of its sprite.
#include "board/MTile.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/SettleFlag.h"
#include "board/Slime.h"
#include "engine/render/Sprite.h"
#include "services/MConfig.h"

#include <string_view>

// Keys are compared with views, which test the length first and need no strlen.
using namespace std::string_view_literals;

bool MTile::s_eraseDelaysRead = false;
float MTile::s_eraseDelay = 0;
float MTile::s_eraseDelaySpecial = 0;

void MTile::setTypeWaittingErase(std::string_view key, float delay) {
    // A pending erase keeps its own timer; the later request is dropped. One walk finds
    // the key or the place to insert it (line clears ask this for every cell they cross).
    auto at = waitingErase.lower_bound(key);
    if (at == waitingErase.end() || waitingErase.key_comp()(key, at->first))
        waitingErase.emplace_hint(at, std::string(key), delay);
}

void MTile::updateWaittingErase(float dt) {
    for (auto& timer : waitingErase) timer.second -= dt;
}

void MTile::update(float dt) {
    updateWaittingErase(dt);
    eraseObjectWaitting(getObjectsEraseReady());
    if (!waitingErase.empty()) return;
    updateChildren();
    transform();
}

std::vector<std::string> MTile::getObjectsEraseReady() {
    if (!s_eraseDelaysRead) {
        MConfig& config = *MConfig::getInstance();
        s_eraseDelay = strTo<float>(config["timereadyereasetile"]);
        s_eraseDelaySpecial = strTo<float>(config["timereadyereasetilespecial"]);
        s_eraseDelaysRead = true;
    }
    std::vector<std::string> due;
    for (auto& timer : waitingErase) {
        if (timer.second > 0) continue;
        Gem* gem = timer.first == "gem"sv ? getChild<Gem*>() : nullptr;
        if (!gem || gem->getReadyRemove()) {
            due.push_back(timer.first);
            continue;
        }
        // First expiry of a gem: it disappears and waits for the second delay.
        timer.second = gem->getEreaseBySpecialGem() ? s_eraseDelaySpecial : s_eraseDelay;
        if (gem->sprite) gem->sprite->setVisible(false);
        gem->setReadyRemove(true);
    }
    return due;
}

void MTile::eraseObjectWaitting(const std::vector<std::string>& keys) {
    if (!keys.empty()) board::isUpdateTransform = true;
    for (const std::string& key : keys) {
        if (key == "gem"sv) eraseObject<Gem*>(getChild<Gem*>());
        else if (key == "cage"sv) eraseObject<Cage*>(getChild<Cage*>());
        else if (key == "slime"sv) eraseObject<Slime*>(getChild<Slime*>());
        else if (key == "block"sv) eraseObject<Block*>(getChild<Block*>());
        else if (key == "changetype"sv) eraseObject<ChangeType*>(getChild<ChangeType*>());
        else if (key == "bottle"sv) eraseObject<Bottle*>(getChild<Bottle*>());
        else if (key == "item"sv) eraseObject<Item*>(getChild<Item*>());
        else if (key == "blockchangecolor"sv) eraseObject<BlockChangeColor*>(getChild<BlockChangeColor*>());
        else if (key == "enemy"sv) eraseObject<Enemy*>(getChild<Enemy*>());
        else if (key == "jumper"sv) eraseObject<Jumper*>(getChild<Jumper*>());
        waitingErase.erase(key);
    }
}

void MTile::updateChildren() {
    // In the children's key order (block, cage, changetype, enemy, gem, item, slime), as
    // a walk of the map would visit them; other keys have nothing to update.
    if (auto* o = getChild<Block*>()) o->update();
    if (auto* o = getChild<Cage*>()) o->update();
    if (auto* o = getChild<ChangeType*>()) o->update();
    if (auto* o = getChild<Enemy*>()) o->update();
    if (auto* o = getChild<Gem*>()) o->update();
    if (auto* o = getChild<Item*>()) o->update();
    // A slime placed before the cell reached the board is attached now.
    Slime* slime = getChild<Slime*>();
    if (slime && slime->sprite && tileSprite && tileSprite->getParent() && !slime->sprite->getParent()) {
        slime->sprite->setPosition(tileSprite->getPosition());
        tileSprite->getParent()->addChild(slime->sprite, 0);
    }
}

bool MTile::childReadyUpdate() const {
    if (!waitingErase.empty()) return false;
    if (Block* block = getChild<Block*>()) return block->isReadyUpdateTransform();
    if (Item* item = getChild<Item*>()) return item->isReadyUpdateTransform();
    if (Gem* gem = getChild<Gem*>()) return gem->isReadyUpdateTransform();
    return true;
}

bool MTile::childReadyNextTurn() const {
    if (!waitingErase.empty()) return false;
    if (Gem* gem = getChild<Gem*>(); gem && !gem->isReadyNextTurn()) return false;
    if (Block* block = getChild<Block*>(); block && !block->isReadyNextTurn()) return false;
    return true;
}
