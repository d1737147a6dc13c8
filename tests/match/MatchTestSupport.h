#pragma once
// The match tests' fixture: the game's view and data (the shipped catalogues, layouts and
// sheets), with the test maps of tests/fixtures/match found first; a real game scene
// (LayerGamePlay) started on a test level; the halting popups stood in by named nodes;
// helpers to paint gems, find cells on screen and wait for the board to settle.

#include "support/EngineTest.h"

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

class Hud;
class Level;
class LayerGamePlay;
class MainGame;
class MTile;

class MatchTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string fixtureRoot() const override;

    // A game scene on test level n, entered (one frame run).
    LayerGamePlay* startLevel(int number);
    MainGame* board() const;
    Hud* hud() const;
    Level* level() const;
    MTile* cell(int column, int row) const;
    // The world point of a cell's centre.
    engine::Vec2 cellPoint(int column, int row) const;
    // Gives every shown cell's plain gem a colour from the rows (top row first, one letter
    // per cell: r g b y p o; '.' leaves the cell as it is).
    void paint(const std::vector<std::string>& rowsTopFirst);
    // Runs frames until the board layer has nothing left to settle (a cap of frames).
    bool settle(int maxFrames = 600);
    // A chain through these cells, as touches at their centres.
    void drawChain(const std::vector<std::pair<int, int>>& cells, bool release = true);
    // The popups opened through the match engine's slots, by name, in order.
    std::vector<std::string> popupsOpened;
    bool popupShown(const std::string& name) const;

private:
    LayerGamePlay* game_ = nullptr;
};
