// The turn loop of the rules engine: the settle test, the halting popups, the phase chain
// with its gates, the end-of-level test, the target-complete banner and the bonus phase.
#include "match/AlgorithmGame.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "match/AlgorithmTransform.h"
#include "match/Hud.h"
#include "match/MatchScreens.h"
#include "services/Sound.h"
#include "services/VisibleRect.h"

#include <random>

namespace {
constexpr const char* kBannerLayout = "cos/game_ui/layer_gameplay_targetcomplete.csb";
constexpr int kBonusGemsPerCall = 3;
}

bool AlgorithmGame::canNextTurn() const {
    if (!level) return false;
    // Asked several times a frame; the test only reads the cells, so it walks the window's own list.
    for (const MTile* cell : level->tilesInScene)
        if (!cell->childReadyNextTurn()) return false;
    return true;
}

bool AlgorithmGame::isContinueGame() const { return !MatchScreens::haltingPopupShown(); }

bool AlgorithmGame::haveUpdateBlock() const {
    auto it = attributes.find(GameKey::updateBlock);
    return it != attributes.end() && it->second.getType() == engine::Value::Type::MAP && !it->second.asValueMap().empty();
}

void AlgorithmGame::matchGame() {
    if (!canNextTurn()) return;
    matchUpdateBottlePreActive();
    matchUpdateBottleActive();
    matchAddSpecialGem();
    matchBlockEatGem();
    matchChangeGemType();
    matchChangeSwapChildren();
    matchGemBombChildren();
    updateBlock();
    matchEateItem();
    matchBlockChangeColor();
    updateEnemy();
    matchUpdateJumper();
    matchScrollMap();
    matchAddItemMission();
    matchConvertGemToBlock();
    matchEndGame();
    // An out-of-moves or out-of-time popup halts play from here on.
    if (!isContinueGame()) return;
    matchpreWinGame();
    AlgorithmTransform* transform = AlgorithmTransform::getInstance();
    if (level && !level->transformPaths.empty() && transform->getAttr<bool>("transformpath", true))
        transform->updateFrameTileInTransformPath();
}

// --- end of level ---

void AlgorithmGame::matchEndGame() {
    if (missionComplete || !hud || !level) return;
    for (const auto& [key, target] : level->missions) {
        const int current = hud->getValueAttr(key, target);
        hud->updateStateMission(key, current);
        bool met;
        if (key == "block" || key == "slime" || key == "cage") met = current <= 0;
        else if (target.getType() == engine::Value::Type::VECTOR) met = current >= int(target.asValueVector().size());
        else met = current >= target.asInt();
        if (!met) {
            // Missions are tested before the limit: the last move that meets the last one wins.
            if ((hud->typeMapName == "moves" || hud->typeMapName == "time") && hud->typeMapValue <= 0) {
                auto& screens = MatchScreens::get();
                auto& open = hud->typeMapName == "moves" ? screens.openOutOfMoves : screens.openOutOfTime;
                if (open) open();
            }
            return;
        }
    }
    missionComplete = true;
    showMissionCompleteText();
}

void AlgorithmGame::showMissionCompleteText() {
    Sound::share()->StopMusic();
    Sound::share()->PlaySoundEffect("sounds_target_complete", false);
    engine::Node* banner = engine::LayoutLoader::createNode(kBannerLayout);
    if (effectNode) {
        banner->setPosition(effectNode->convertToNodeSpace(VisibleRect::center()));
        effectNode->addChild(banner);
    }
    if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kBannerLayout)) {
        banner->runAction(timeline);
        timeline->play("in", false);
    }
    banner->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([this, banner] {
                                                   bonusTime = true;
                                                   banner->removeFromParent();
                                                   Sound::share()->PlayMusicF("music_bonustime", true);
                                               }),
                                               nullptr));
}

void AlgorithmGame::matchpreWinGame() {
    if (!bonusTime || !level || !hud) return;
    engine::RefVector<MTile> gems = level->getTilesHaveObjectName("gem");
    const engine::RefVector<MTile> special = getTileSpecialGemNotWaittingErease_CR(gems);
    if (!special.empty()) {
        Sound::share()->PlaySoundEffect("elec", false);
        for (MTile* cell : special) {
            cell->setAttr<bool>("tileselect", true);
            engine::RefVector<MTile> one;
            one.pushBack(cell);
            matchTilesSelected(one, true);
            cell->setTypeWaittingErase("gem", 0);
        }
        for (MTile* cell : special) cell->setAttr<bool>("tileselect", false);
        return;
    }
    const bool movesLeft = hud->typeMapName == "moves" && hud->typeMapValue > 0;
    if (!movesLeft) {
        if (MatchScreens::get().openEndGame) MatchScreens::get().openEndGame(hud, level);
        return;
    }
    int spent = 0;
    while (spent < kBonusGemsPerCall && hud->typeMapValue > 0 && !gems.empty()) {
        std::uniform_int_distribution<int> pick(0, int(gems.size()) - 1);
        const int index = pick(engine::random::engine());
        MTile* cell = gems[index];
        cell->retain();
        gems.erase(index);
        if (!cell->getChild<Cage*>()) {
            Gem* gem = cell->getChild<Gem*>();
            if (gem && gem->state == "normal" && !gem->isTypeRainbow() && !gem->isTypeGun()) {
                gem->state = "column";
                gem->setFrameDefault(0);
            }
            hud->updateTypeMap("moves", 1);
            ++spent;
        }
        cell->release();
    }
    // Moves left but nothing drawable on the board: the bonus ends here, so the next
    // settled frame opens the win screen instead of waiting forever.
    if (spent == 0) hud->updateTypeMap("moves", hud->typeMapValue);
}

// The between-move phases live with their objects: blocks, changers, cages and bombs in
// AlgorithmGameBlocks.cpp; bottles, items, scroll and converters in AlgorithmGameBottles.cpp;
// colour blocks, enemies and jumpers in AlgorithmGameEnemies.cpp.
