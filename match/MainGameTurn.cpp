// The start and restart of a level on the board layer, and its per-frame step.
#include "match/MainGame.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "match/Hud.h"
#include "match/MatchScreens.h"

void MainGame::newGame(Level* newLevel, Hud* newHud) {
    // A level that could not be built leaves an empty board rather than a broken one.
    if (!newLevel) return;
    if (level && level != newLevel) level->release();
    level = newLevel;
    hud = newHud;

    auto& screens = MatchScreens::get();
    tutorialUseItem = screens.createItemTutorial ? screens.createItemTutorial() : nullptr;
    if (!tutorialUseItem) tutorialUseItem = engine::createAutoreleased<ItemTutorial>();
    tutorialUseItem->setVisible(false);
    if (hud) {
        hud->addChild(tutorialUseItem, 3);
        hud->itemTutorial = tutorialUseItem;
    }

    tutorialGame->setup(level);
    tutorialUseItem->setup(level, hud);
    tutorialUseItem->setBoardNode(tileLayer);
    if (hud) {
        hud->setLevel(level);
        hud->boardNode = tileLayer;
    }

    AlgorithmConnect* connect = AlgorithmConnect::getInstance();
    connect->level = level;
    connect->lineLayer = tileLayer;

    AlgorithmGame* rules = AlgorithmGame::getInstance();
    rules->level = level;
    rules->hud = hud;
    rules->effectNode = effectSprite;
    rules->reset();

    AlgorithmTransform::getInstance()->level = level;

    resetGame();
    addTiles();

    tutorialGame->loadTut(level->getTutGame());
    tutorialGame->hide();
    tutorialUseItem->loadTut(level->getTutUseItem());

    tileLayer->setPositionY(0);
    tutorialUseItem->show();
    matchClippNode();

    hintTimer = kHintDelay;
    scheduleUpdate();
}

void MainGame::resetGame() {
    _isUpdateTransform = false;
    hintShown = false;
    hintTimer = kHintDelay;

    level->reset();
    if (hud) {
        hud->reset();
        hud->setUpUI();
    }
    level->loadDataToTilesFormTMXTileMap();
    level->shuffleAllGem();

    AlgorithmGame::getInstance()->reset();
    AlgorithmTransform::getInstance()->reset();

    const int rows = level->getAttr<int>("numberRow");
    const int columns = level->getAttr<int>("numberColumn");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (MTile* cell = level->tileAt(c, r)) {
                cell->addTileFrame("tile2_null.png");
                cell->setCorrectPosition();
            }

    hideHint();
    AlgorithmGame::getInstance()->matchEndGame();
}

void MainGame::update(float dt) {
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    // 1. A halting popup freezes the board, the clock and everything below.
    if (!rules->isContinueGame() || !level) return;
    // 2. The HUD's clock.
    if (hud) hud->update(dt);
    // 3. The window glides; nothing else moves meanwhile.
    if (updataScrollMap()) return;
    // 4. Every cell of the map ticks, on a retained copy.
    {
        const engine::RefVector<MTile> cells = level->allTiles;
        for (MTile* cell : cells) cell->update(dt);
    }
    // 5. Gravity and refill while a settle is due. Block-group changes queued by the move
    // that is settling are applied first, so they never hold the settle back for good.
    if (_isUpdateTransform && rules->haveUpdateBlock() && rules->canNextTurn()) rules->updateBlock();
    if (!rules->haveUpdateBlock() && _isUpdateTransform) {
        AlgorithmTransform* transform = AlgorithmTransform::getInstance();
        transform->matchTransForm();
        _isUpdateTransform = !rules->canNextTurn();
        if (!_isUpdateTransform) transform->unChildenThrowTele();
        hideHint();
    }
    // 6. Still settling.
    if (_isUpdateTransform) return;
    // 7. Hint (not once every mission is met), then the phase chain; a popup opened by
    // either ends the frame.
    if (!rules->missionComplete) hint(dt);
    if (!rules->isContinueGame()) return;
    rules->matchGame();
    if (!rules->isContinueGame()) return;
    // 8. The move tutorial's next step.
    if (!tutorialGame->isVisible()) tutorialGame->show();
}
