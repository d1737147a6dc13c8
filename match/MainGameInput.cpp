// The board layer's touches (drawing, extending, backtracking and releasing a chain), the
// hint, the reshuffle of a board with no chain, and the praise texts.
#include "match/MainGame.h"

#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/MatchScreens.h"
#include "match/RulesData.h"
#include "services/Sound.h"
#include "services/VisibleRect.h"

#include <cmath>
#include <cstdio>

namespace {

// Bounds the search, so a board on which no chain can be formed ends the game instead of looping
// forever.
constexpr int kMaxShuffles = 100;
constexpr const char* kConnectEffect = "cos/effect/connect.csb";

// Used for cells that leave the chain, whether by backtracking or by release.
void dropCellLook(MTile* cell) {
    cell->unSelectTile();
    cell->setAttr<bool>("tileselect", false);
    cell->xoa_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
}

std::string bonusSound(std::size_t chainLength) {
    char key[32];
    // The number runs from 1 to 13 and then wraps: length 3 gives jewel_bonus_4, 12 gives 13, and
    // 13 gives 1 again.
    std::snprintf(key, sizeof key, "jewel_bonus_%d", int(chainLength % 13) + 1);
    return key;
}

} // namespace

engine::Vec2 MainGame::coordForWorldPoint(const engine::Vec2& world) const {
    // Converting into tileLayer's space takes in its scroll and scale, so the result is a board
    // coordinate, not one within the visible window.
    return Level::convertPointToCoord(tileLayer->convertToNodeSpace(world), MTile::_tileSize);
}

bool MainGame::onTouchBegan(engine::Touch* touch, engine::Event*) {
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    if (!level || rules->missionComplete || !rules->canNextTurn()) return false;
    // A tutorial that names no cells is only a message: the touch closes it and is not claimed, so
    // it cannot also start a chain.
    if (tutorialGame->isVisible() && tutorialGame->stepCells().empty()) {
        tutorialGame->hide();
        return false;
    }
    const engine::Vec2 coord = coordForWorldPoint(touch->getLocation());
    if (!level->canSelectTileAtCoord(coord)) return false;
    if (!tutorialGame->checkTileInTut(coord, 0)) return false;
    if (tutorialUseItem && tutorialUseItem->isVisible()) return false;
    AlgorithmConnect* connect = AlgorithmConnect::getInstance();
    // The touch is claimed even when the cell is refused, so later moves still reach onTouchMoved.
    if (connect->connectTile(coord)) {
        MTile* cell = connect->selectedTiles.back();
        cell->selectTile();
        rules->addParticleNode(kConnectEffect, "swap", cell->tileSprite->getPosition(), 0, -1);
    }
    return true;
}

void MainGame::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Every move also restarts the hint delay.
    hideHint();
    if (!level) return;
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    AlgorithmConnect* connect = AlgorithmConnect::getInstance();
    const engine::Vec2 point = tileLayer->convertToNodeSpace(touch->getLocation());
    const engine::Vec2 coord = Level::convertPointToCoord(point, MTile::_tileSize);
    if (!level->canSelectTileAtCoord(coord) || !rules->touchInTile(coord, point)) return;

    // Tries backtracking first. Cells given back mean the finger returned to an earlier cell and
    // the chain was shortened; an empty result leads to the attempt to extend it.
    const engine::RefVector<MTile> removed = connect->unSelectTilesAfter(coord);
    if (removed.empty()) {
        // The second argument is the zero-based place in the chain: with two cells selected, the
        // next is checked as 2, just as the first touch passes 0.
        if (!tutorialGame->checkTileInTut(coord, int(connect->selectedTiles.size()))) return;
        if (!connect->connectTile(coord)) return;
        MTile* cell = connect->selectedTiles.back();
        cell->selectTile();
        connect->addLines();
        rules->hideTilesShowSelected();
        if (connect->selectedTiles.size() > 2) rules->matchShowTilesSelecting(connect->selectedTiles);
        const std::size_t length = connect->selectedTiles.size();
        for (int threshold : RulesData::_specialGemData) {
            // Stopping at the first threshold beyond the length relies on ascending order. With
            // thresholds 5 and 7, a chain of 6 marks only its fifth cell. The test for values
            // under 1 protects the index below.
            if (threshold < 1 || std::size_t(threshold) > length) break;
            connect->selectedTiles[std::size_t(threshold) - 1]->tao_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
        }
        rules->addParticleNode(kConnectEffect, bonusSound(length), cell->tileSprite->getPosition(), 0, -1);
        return;
    }
    for (MTile* cell : removed) dropCellLook(cell);
    // The lines were drawn for the longer chain, so they are removed and drawn again for what is
    // left.
    connect->unLines();
    connect->addLines();
    rules->hideTilesShowSelected();
    if (connect->selectedTiles.size() > 2) rules->matchShowTilesSelecting(connect->selectedTiles);
}

void MainGame::onTouchEnded(engine::Touch*, engine::Event*) { releaseChain(false); }

void MainGame::onTouchCancelled(engine::Touch*, engine::Event*) { releaseChain(true); }

void MainGame::releaseChain(bool cancelled) {
    hideHint();
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    AlgorithmConnect* connect = AlgorithmConnect::getInstance();
    connect->unLines();
    rules->matchHideTilesSelecting();
    // Empties the shared selection and keeps the cells in a local list, so the rules below run
    // with no chain in progress.
    const engine::RefVector<MTile> chain = connect->unSelectAllTiles();
    // Read before any branch hides the tutorial.
    const bool tutorialStep = tutorialGame->isVisible();
    // Comparing the counts is enough here, because checkTileInTut has already vetted each cell as
    // it was added.
    if (tutorialStep && chain.size() != tutorialGame->stepCells().size()) {
        // Not the chain the tutorial asks for: dropped with no effect.
    } else if (cancelled || chain.size() <= 2) {
        // A cancelled touch leaves the tutorial on screen, so the step can be tried again.
        if (tutorialStep && !cancelled) tutorialGame->hide();
        rules->hideTilesShowSelected();
    } else {
        tutorialGame->hide();
        if (hud) hud->updateTypeMap("moves", 1);
        rules->matchTilesSelected(chain, false);
        const std::size_t n = chain.size();
        // Tested from the longest down, so one praise at most appears: 8 cells give combo2, while
        // 3 or 4 give none.
        if (n >= 11) showTextEffect("cos/effect/text_amazing.csb", "combo4");
        else if (n >= 9) showTextEffect("cos/effect/text_exellence.csb", "combo3");
        else if (n >= 7) showTextEffect("cos/effect/text_greet.csb", "combo2");
        else if (n >= 5) showTextEffect("cos/effect/text_nice.csb", "combo1");
    }
    // Runs for every outcome and only after the rules have resolved the chain, so no cell stays
    // marked as selected.
    for (MTile* cell : chain) dropCellLook(cell);
}

void MainGame::showTextEffect(const std::string& layoutPath, const std::string& soundKey) {
    engine::Node* text = Factory::getNodeCSB(layoutPath, true);
    if (text) {
        // The node may still hang in the tree from an earlier showing and has to be detached
        // before it is added again. Passing false keeps its actions, including the timeline looked
        // up below.
        if (text->getParent()) text->removeFromParentAndCleanup(false);
        // Converting the screen centre into effectSprite's space cancels that node's scroll
        // offset.
        text->setPosition(effectSprite->convertToNodeSpace(VisibleRect::center()));
        effectSprite->addChild(text);
        float seconds = 0;
        if (auto* timeline = dynamic_cast<engine::Timeline*>(text->getActionByTag(text->getTag()))) {
            if (timeline->hasAnimationInfo("in")) {
                const engine::AnimationInfo clip = timeline->getAnimationInfo("in");
                timeline->gotoFrameAndPlay(clip.startIndex, clip.endIndex, false);
                // Frames become seconds at 60 per second: a clip from 0 to 90 keeps the text for
                // 1.5 seconds. Without an "in" clip the delay stays 0.
                seconds = float(clip.endIndex - clip.startIndex) / 60.0f;
            }
        }
        text->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create(), nullptr));
    }
    // Outside the block above, so the sound plays even when the layout could not be loaded.
    if (!soundKey.empty()) Sound::share()->PlaySoundEffect(soundKey, false);
}

// --- hint and reshuffle ---

void MainGame::hint(float dt) {
    AlgorithmConnect* connect = AlgorithmConnect::getInstance();
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    // While a chain is being drawn or the rules are busy, the countdown stands still.
    if (!connect->selectedTiles.empty() || !rules->canNextTurn()) return;
    // The kept hint may be out of date after the board has changed. Its cells must still hold gems
    // of one name; at the first difference hideHint clears the list, and a new search follows
    // below.
    if (!hintTiles.empty()) {
        std::string previous;
        bool first = true;
        for (MTile* cell : hintTiles) {
            Gem* gem = cell->getChild<Gem*>();
            const std::string name = gem ? readAttr<std::string>(gem->attrs, "name", std::string()) : std::string();
            if (!first && name != previous) {
                hideHint();
                break;
            }
            previous = name;
            first = false;
        }
    }
    if (hintTiles.empty()) {
        hintTiles = connect->findHint();
        if (hintTiles.empty()) {
            // A successful reshuffle leaves hintTiles empty, so the next call searches the new
            // board.
            shuffleGemOnScene();
            if (!rules->isContinueGame()) return;
        }
    }
    hintTimer -= dt;
    if (hintTimer <= 0 && !hintTiles.empty()) {
        showHint();
        // The countdown starts again, but hintShown makes further showHint calls return at once,
        // so pulse and sound start only once per hint.
        hintTimer = kHintDelay;
    }
}

void MainGame::showHint() {
    if (hintShown) return;
    hintShown = true;
    for (MTile* cell : hintTiles) {
        Gem* gem = cell->getChild<Gem*>();
        if (!gem || !gem->sprite) continue;
        auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.3f, 0.9f), nullptr));
        // The pulse never ends by itself; this tag is how hideHint finds and stops it.
        pulse->setTag(kHintActionTag);
        gem->sprite->runAction(pulse);
    }
    Sound::share()->PlaySoundEffect("find_tip", false);
}

void MainGame::hideHint() {
    hintShown = false;
    for (MTile* cell : hintTiles) {
        Gem* gem = cell->getChild<Gem*>();
        if (!gem || !gem->sprite) continue;
        // The pulse is stopped first, or it would keep changing the scale during the return to
        // normal size.
        gem->sprite->stopActionByTag(kHintActionTag);
        // The time grows with the distance from normal size: a gem at 1.1 takes 0.1 * 3 = 0.3
        // seconds.
        gem->sprite->runAction(engine::ScaleTo::create(std::fabs(gem->sprite->getScaleX() - 1.0f) * 3.0f, 1.0f));
    }
    // Cleared after the loop, which needs the cells to restore them.
    hintTiles.clear();
    hintTimer = kHintDelay;
}

void MainGame::shuffleGemOnScene() {
    for (int i = 1; i <= kMaxShuffles; ++i) {
        level->shuffleGemOnScene();
        // The last shuffle leaves the loop without a search and goes on to the game over screen.
        if (i == kMaxShuffles) break;
        if (!AlgorithmConnect::getInstance()->findHint().empty()) return;
    }
    if (MatchScreens::get().openGameOver) MatchScreens::get().openGameOver(hud, level);
}
