/*
 * Builds a playable match for each test out of process-wide singletons and takes it down again.
 * Setup points the file lookup at the fixture folder ahead of the resource root, clears shared
 * service state, then loads config, board data and sheets. Starting a level fills the one stored
 * scene pointer, and the accessors, painting and chain drawing all read the board through it. A
 * test therefore starts a level before it touches cells, and settles the board before it trusts
 * what it reads.
 */
#include "MatchTestSupport.h"

#include "board/BoardData.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "match/MatchScreens.h"
#include "services/FbRemoteConfig.h"
#include "services/Kit.h"
#include "services/MConfig.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <map>

std::string MatchTest::fixtureRoot() const { return std::string(GAME_FIXTURES_DIR) + "/match/"; }

void MatchTest::SetUp() {
    EngineTest::SetUp();
    // Swallows log output for the length of the test; TearDown puts the null sink back.
    engine::setLogSink([](const std::string&) {});
    auto* files = engine::FileUtils::getInstance();
    // The test maps first, then the shipped data.
    files->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources/");
    files->setSearchPaths({fixtureRoot()});
    harness::useGameView(720, 1280);
    VisibleRect::s_visibleRect = engine::Rect();  // read again from this view
    Sound::resetForTests();
    UserData::resetForTests();
    FbRemoteConfig::resetForTests();
    MConfig::getInstance()->loadFromFile("data/config.xml");
    loadBoardData();
    Kit::loadResource("data/loading.json");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/board.plist");

    popupsOpened.clear();
    MatchScreens& screens = MatchScreens::get();
    // Assigning a fresh value empties every slot, so none set by an earlier test can be called
    // here.
    screens = MatchScreens();
    // The inner lambda keeps `this` and a bare char pointer. The names passed are string literals,
    // so the pointer stays valid, but the slots must not outlive the fixture, which is why
    // TearDown empties them.
    auto opener = [this](const char* name) {
        return [this, name] {
            popupsOpened.push_back(name);
            engine::Director::getInstance()->getRunningScene()->addChild(engine::Node::create(), 1, std::string(name));
        };
    };
    screens.openPause = opener("LayerPause");
    screens.openOutOfMoves = opener("LayerGamePlayOutOfMove");
    screens.openOutOfTime = opener("LayerGamePlayOutOfTime");
    screens.openEndGame = [opener](Hud*, Level*) { opener("LayerEndGame")(); };
    screens.openGameOver = [opener](Hud*, Level*) { opener("LayerGameOver")(); };
}

void MatchTest::TearDown() {
    AlgorithmConnect::getInstance()->unSelectAllTiles();
    game_ = nullptr;
    MatchScreens::get() = MatchScreens();
    EngineTest::TearDown();
    engine::setLogSink(nullptr);
}

// Returns null when the level cannot be created, leaving `game_` as it was.
LayerGamePlay* MatchTest::startLevel(int number) {
    auto* layer = engine::createAutoreleased<LayerGamePlay>();
    layer->replaceScene(false);
    Level* created = Level::create(number);
    if (!created) return nullptr;
    layer->newGame(created, false);
    game_ = layer;
    return layer;
}

// Null until startLevel succeeds, as are `hud` and `level`. `cell` and `cellPoint` make no such
// check and need a started level.
MainGame* MatchTest::board() const { return game_ ? game_->mainGame : nullptr; }
Hud* MatchTest::hud() const { return game_ ? game_->hud : nullptr; }
Level* MatchTest::level() const { return board() ? board()->level : nullptr; }
MTile* MatchTest::cell(int column, int row) const { return level()->tileAt(column, row); }

engine::Vec2 MatchTest::cellPoint(int column, int row) const {
    return board()->tileLayer->convertToWorldSpace(Level::pointForCoord(column, row, {0.5f, 0.5f}));
}

void MatchTest::paint(const std::vector<std::string>& rowsTopFirst) {
    static const std::map<char, std::string> colours = {{'r', "red"},    {'g', "green"},  {'b', "blue"},
                                                        {'y', "yellow"}, {'p', "purple"}, {'o', "orange"}};
    const int startRow = level()->getAttr<int>("startRow");
    // Text runs downwards while board rows count upwards: with startRow 0 and nine strings, string
    // 0 paints row 8 and string 8 paints row 0.
    const int top = startRow + int(rowsTopFirst.size()) - 1;
    for (std::size_t i = 0; i < rowsTopFirst.size(); ++i)
        for (std::size_t c = 0; c < rowsTopFirst[i].size(); ++c) {
            auto it = colours.find(rowsTopFirst[i][c]);
            // Any character outside the table, not just '.', leaves its cell alone; so does a
            // missing tile or gem.
            if (it == colours.end()) continue;
            MTile* tile = level()->tileAt(int(c), top - int(i));
            if (Gem* gem = tile ? tile->getChild<Gem*>() : nullptr) gem->changeAttrBase(it->second);
        }
}

bool MatchTest::settle(int maxFrames) {
    return runUntil(
        [] {
            // Both must hold: the board's transform has finished and the game algorithm would
            // accept another turn.
            return !MainGame::_isUpdateTransform && AlgorithmGame::getInstance()->canNextTurn();
        },
        maxFrames);
}

// With `releaseIt` false the touch stays down, so the caller can go on dragging with
// harness::moveTo and release later.
void MatchTest::drawChain(const std::vector<std::pair<int, int>>& cells, bool releaseIt) {
    if (cells.empty()) return;
    press(cellPoint(cells[0].first, cells[0].second));
    for (std::size_t i = 1; i < cells.size(); ++i) harness::moveTo(cellPoint(cells[i].first, cells[i].second));
    if (releaseIt) release(cellPoint(cells.back().first, cells.back().second));
}

bool MatchTest::popupShown(const std::string& name) const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName(name);
}
