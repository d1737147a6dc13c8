// Line clears: the heaviest one a player can cause, a cross (column and row) through the
// middle of a full 8 by 9 window in which every cell holds a row, column or gun gem, so the
// cross fires every special on the board in turn (double firings included, about 110
// clears). One iteration is the whole resolution: scores, erase timers, every chained clear
// and, in the first case, the effect layouts and score labels it puts on the effect node;
// the second case leaves the effect node out, which measures the rules' own work.
#include "BenchBoard.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "match/AlgorithmGame.h"

#include "support/EngineHarness.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kSpecials[] = {"row", "column", "gun_45", "gun_135", "gun_225", "gun_315"};

// The first shipped level of at least 8 by 9 cells, emptied, its window 8 by 9, every cell a
// special gem; null when none loads.
Level* boardOfSpecials() {
    return bench_board::fullWindowLevel([](MTile* cell) {
        Gem* gem = cell->addChild<Gem*>(std::string("red"));
        const int c = static_cast<int>(cell->coord.x), r = static_cast<int>(cell->coord.y);
        gem->state = kSpecials[(c + 2 * r) % 6];
        gem->setFrameDefault(0);
    });
}

void crossThroughABoardOfSpecials(benchmark::State& state, bool drawn) {
    // The engine as a phone runs it, whatever cases ran before: no test observer records
    // the timelines played.
    harness::resetEngine();
    engine::Timeline::setPlayObserver(nullptr);
    Level* level = boardOfSpecials();
    if (!level) {
        state.SkipWithError("no shipped level of 8 by 9 cells");
        return;
    }
    engine::random::seed(1);
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    // The effect node hangs in a running scene, so its effects and labels run out.
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Node* effects = engine::Node::create();
    effects->retain();
    scene->addChild(effects);
    harness::step();
    rules->level = level;
    rules->hud = nullptr;
    rules->effectNode = drawn ? effects : nullptr;
    rules->reset();
    std::size_t pending = 0;
    for (auto _ : state) {
        rules->matchClearColumnRowAtCoord({3, 4}, 0, false);
        state.PauseTiming();
        pending = 0;
        for (MTile* cell : level->tilesInScene) {
            pending += cell->waitingErase.empty() ? 0 : 1;
            cell->waitingErase.clear();
        }
        // The effects and labels run out, as they do long before a player's next clear.
        for (int second = 0; second < 30 && !effects->getChildren().empty(); ++second) harness::step(1.0f);
        effects->removeAllChildren();
        // The headless audio keeps every sound playing and recorded; on a phone they end.
        engine::AudioEngine::reset();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["cells_cleared"] = static_cast<double>(pending);
    rules->reset();
    rules->level = nullptr;
    rules->effectNode = nullptr;
    effects->removeFromParent();
    effects->release();
    level->release();
    engine::AutoreleasePool::current().drain();
}
void BM_LineClearCrossThroughABoardOfSpecials(benchmark::State& state) { crossThroughABoardOfSpecials(state, true); }
BENCHMARK(BM_LineClearCrossThroughABoardOfSpecials);

void BM_LineClearCrossThroughABoardOfSpecialsUndrawn(benchmark::State& state) {
    crossThroughABoardOfSpecials(state, false);
}
BENCHMARK(BM_LineClearCrossThroughABoardOfSpecialsUndrawn);

} // namespace
