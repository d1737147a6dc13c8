// Rules engine: one settling pass over a full shown window (8 by 9, every cell a gem at rest,
// the pass a settling frame pays), and the resolution of a ten-cell chain holding a row gem
// (scores, erase timers, neighbour hits, a marker and the row clear), on a bare level.
#include "BenchBoard.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"

#include <benchmark/benchmark.h>

namespace {

// The first shipped level at least 8 by 9, emptied and refilled with red gems in a window of
// 8 by 9 cells; null when none loads.
Level* fullWindowLevel() {
    return bench_board::fullWindowLevel([](MTile* cell) { cell->addChild<Gem*>(std::string("red")); });
}

void BM_RulesSettlePassFullWindow(benchmark::State& state) {
    Level* level = fullWindowLevel();
    if (!level) {
        state.SkipWithError("no shipped level of 8 by 9 cells");
        return;
    }
    AlgorithmTransform* settler = AlgorithmTransform::getInstance();
    settler->level = level;
    for (auto _ : state) benchmark::DoNotOptimize(settler->matchTransForm());
    settler->level = nullptr;
    level->release();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_RulesSettlePassFullWindow);

void BM_RulesResolveTenCellChainWithRowGem(benchmark::State& state) {
    Level* level = fullWindowLevel();
    if (!level) {
        state.SkipWithError("no shipped level of 8 by 9 cells");
        return;
    }
    engine::random::cSeed(1);
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    engine::Node* effects = engine::Node::create();
    effects->retain();
    rules->level = level;
    rules->hud = nullptr;
    rules->effectNode = effects;
    engine::RefVector<MTile> chain;
    for (int c = 0; c < 8; ++c) chain.pushBack(level->tileAt(c, 0));
    chain.pushBack(level->tileAt(7, 1));
    chain.pushBack(level->tileAt(6, 1));
    level->tileAt(3, 0)->getChild<Gem*>()->state = "row";
    for (auto _ : state) {
        rules->matchTilesSelected(chain, false);
        state.PauseTiming();
        for (MTile* cell : level->tilesInScene) cell->waitingErase.clear();
        effects->removeAllChildren();
        rules->reset();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    rules->reset();
    rules->level = nullptr;
    rules->effectNode = nullptr;
    effects->release();
    level->release();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_RulesResolveTenCellChainWithRowGem);

} // namespace
