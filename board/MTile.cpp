// The cell itself: creation, reset, flags, selection look, placement of its sprite
// and the special-gem marker.
#include "board/MTile.h"

#include "board/ChangeType.h"
#include "board/Block.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Level.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/GameConstants.h"

// Handles a cell's life outside of movement: creation with a retained highlight, reset to an empty
// state, and release of the highlight at the end. The cell sprite is null after init, so methods
// that draw on it test it first. Selection is answered from the gem and what rides with it, and
// the two selection methods change the gem's look before copying its running action to the
// changer.
MTile* MTile::create() {
    auto* tile = new MTile();
    tile->init();
    return tile;
}

bool MTile::init() {
    tileSprite = nullptr;
    selectSprite = engine::Sprite::createWithSpriteFrameName("tileSelect.png");
    // A missing highlight frame must not leave the cell without its highlight node.
    if (!selectSprite) selectSprite = engine::Sprite::create();
    // The cell holds its own reference until the destructor, so the highlight survives being
    // detached from a parent.
    selectSprite->retain();
    return true;
}

MTile::~MTile() {
    if (selectSprite) selectSprite->release();
}

void MTile::reset() {
    // removeObject pools each object but keeps its key, so the map does not change under this
    // loop; clear then drops the keys.
    for (const auto& child : children) removeObject(child.first);
    children.clear();
    if (selectSprite && !selectSprite->getParent() && tileSprite) {
        tileSprite->addChild(selectSprite, 0);
        selectSprite->setPosition(_tileSize.width / 2, _tileSize.height / 2);
    }
    if (selectSprite) selectSprite->setVisible(false);
    waitingErase.clear();
    attrs.clear();
}

// One shared id is enough: ids 1, 3 match 3, 5 through the 3, while 1 and 2 do not match. A
// missing gem or an empty id list gives false.
template <>
bool MTile::sameId<Gem*>(Gem* other) const {
    Gem* gem = getChild<Gem*>();
    if (!gem || !other) return false;
    for (const std::string& mine : gem->ids)
        for (const std::string& theirs : other->ids)
            if (mine == theirs) return true;
    return false;
}

bool MTile::canSelect() const {
    Gem* gem = getChild<Gem*>();
    // A pending erase timer for anything in the cell blocks selection, not just one for the gem.
    if (!gem || !waitingErase.empty()) return false;
    // The gem, and the block and item riding with it, must all be at rest.
    if (Block* block = getChild<Block*>(); block && !block->isReadyUpdateTransform()) return false;
    if (Item* item = getChild<Item*>(); item && !item->isReadyUpdateTransform()) return false;
    return gem->isReadyUpdateTransform();
}

namespace {

// The changer pulses with its gem: it gets a copy of the gem's tagged action.
void mirrorSelectAction(Gem* gem, ChangeType* changer) {
    if (!gem || !changer || !gem->sprite || !changer->sprite) return;
    // Stopped even when the gem has no action to copy, so the changer does not keep pulsing alone.
    changer->sprite->stopActionByTag(Gem::kSelectActionTag);
    engine::Action* action = gem->sprite->getActionByTag(Gem::kSelectActionTag);
    if (!action) return;
    engine::Action* copy = action->clone();
    copy->setTag(Gem::kSelectActionTag);
    changer->sprite->runAction(copy);
}

} // namespace

void MTile::selectTile() {
    Gem* gem = getChild<Gem*>();
    if (!gem) return;
    gem->setFrameSelect();
    mirrorSelectAction(gem, getChild<ChangeType*>());
}

void MTile::unSelectTile() {
    Gem* gem = getChild<Gem*>();
    if (!gem) return;
    gem->setFrameDefault(0);
    mirrorSelectAction(gem, getChild<ChangeType*>());
}

void MTile::setCorrectPosition() {
    if (!tileSprite) return;
    tileSprite->setPosition(Level::pointForCoord(static_cast<int>(coord.x), static_cast<int>(coord.y), {0.5f, 0.5f}));
}

void MTile::addTileFrame(const std::string& frameName) {
    if (tileSprite) tileSprite->setSpriteFrame(frameName);
}

void MTile::tao_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet() {
    // The named child is the only record that the marker is shown; removal finds it by the same
    // name.
    if (!tileSprite || tileSprite->getChildByName(CSB_EFFECT_MARKER)) return;
    engine::Node* marker = Factory::getNodeCSB(CSB_EFFECT_MARKER, true);
    if (!marker) return;
    marker->setPosition(_tileSize.width / 2, _tileSize.height / 2);
    tileSprite->addChild(marker, 1, std::string(CSB_EFFECT_MARKER));
}

void MTile::xoa_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet() {
    if (!tileSprite) return;
    if (engine::Node* marker = tileSprite->getChildByName(CSB_EFFECT_MARKER)) marker->removeFromParentAndCleanup(true);
}
