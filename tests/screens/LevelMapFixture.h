#pragma once
// The level-map and goal-popup tests' fixture: the game's view and shipped data (pages,
// layouts, sheets, levels), the screens registered into the match engine, a fake host
// recording what goes to it, and a level-map page opened as the game opens it.

#include "support/EngineTest.h"
#include "support/FakeHost.h"

#include <memory>
#include <string>

class LayerSelectLevel;

class LevelMapTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string fixtureRoot() const override;

    // Opens the page by the four-step sequence and runs frames until its cover has gone.
    LayerSelectLevel* openPage(int page);
    // The map layer on the running scene (null when another scene runs).
    static LayerSelectLevel* runningMap();
    // Bridge messages to the host naming an interstitial being shown.
    int interstitialsShown() const;

    std::unique_ptr<harness::FakeHost> host;
};
