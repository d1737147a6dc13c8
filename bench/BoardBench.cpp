// Board model: building the tallest shipped level from its map, and one tick of every
// cell of a full 8 by 50 board while every cell's gem is falling.
#include "board/BoardData.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "services/MConfig.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The shipped data, loaded once for both benchmarks.
void useShippedData() {
    static bool loaded = false;
    engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    if (loaded) return;
    engine::setLogSink([](const std::string&) {});  // the benchmark loads no sprite sheets
    MConfig::loadXmlFile();
    ::loadBoardData();
    loaded = true;
}

// Level 6 is the tallest shipped map (8 x 20). Cells and objects come from the pools
// after the first round, as in the game.
void BM_BoardBuildTallestLevel(benchmark::State& state) {
    useShippedData();
    engine::random::cSeed(1);
    for (auto _ : state) {
        Level* level = Level::create(6);
        if (!level) {
            state.SkipWithError("maps/map_6.tmx did not load");
            break;
        }
        level->shuffleAllGem();
        benchmark::DoNotOptimize(level->allTiles.size());
        level->release();
        engine::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardBuildTallestLevel);

void BM_BoardTickFullBoardFalling(benchmark::State& state) {
    useShippedData();
    constexpr int kCells = Level::kMaxColumns * Level::kMaxRows;
    std::vector<MTile*> cells;
    std::vector<Gem*> gems;
    for (int i = 0; i < kCells; ++i) {
        MTile* cell = Factory::getObject<MTile*>();
        cell->reset();
        cell->coord = engine::Vec2(static_cast<float>(i % Level::kMaxColumns), static_cast<float>(i / Level::kMaxColumns));
        cells.push_back(cell);
        gems.push_back(cell->addChild<Gem*>("red"));
    }
    auto startFalls = [&] {
        for (Gem* gem : gems) {
            gem->sprite->setPosition(MTile::_tileSize.width / 2, MTile::_tileSize.height * 50);
            gem->updateAcceleration();
        }
    };
    startFalls();
    const float dt = 1.0f / 64;
    for (auto _ : state) {
        for (MTile* cell : cells) cell->update(dt);
        if (gems.front()->isReadyNextTurn()) {
            state.PauseTiming();
            startFalls();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    for (MTile* cell : cells) {
        cell->reset();
        Factory::pushObject<MTile*>(cell);
    }
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_BoardTickFullBoardFalling);

} // namespace
