// The slot machine's start: each reel's random turn draws rand() until a draw is at most
// the steps made (tens of thousands of draws a reel), while only the last turn of the
// ring is moved. Timed over the three reels of eleven symbols, as a paid tap starts them.
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "screens/slot/KVSlot.h"

#include <benchmark/benchmark.h>

#include <vector>

static void SlotMachineStartThreeReels(benchmark::State& state) {
    engine::random::cSeed(7);
    std::vector<KVSlot*> reels;
    for (int r = 0; r < 3; ++r) {
        KVSlot* reel = KVSlot::create(engine::Size(150, 360));
        reel->retain();
        for (int i = 0; i < 11; ++i) reel->addItem(engine::Sprite::create());
        reels.push_back(reel);
    }
    for (auto _ : state) {
        for (KVSlot* reel : reels) reel->start();
        benchmark::DoNotOptimize(reels[2]->items[0]->getPositionY());
    }
    for (KVSlot* reel : reels) reel->release();
}
BENCHMARK(SlotMachineStartThreeReels)->Unit(benchmark::kMicrosecond);
