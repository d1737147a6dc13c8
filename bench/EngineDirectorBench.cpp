// One director frame with 1,000 running nodes, each with a repeating action and a
// per-frame update. The time per iteration is the cost of one frame step.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineHarness.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public engine::Node {
public:
    void update(float dt) override { elapsed += dt; }
    float elapsed = 0;
};

void BM_DirectorStep1000Nodes(benchmark::State& state) {
    harness::resetEngine();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* node = new Ticker();
        node->setPosition(static_cast<float>(i % 40) * 18, static_cast<float>(i / 40) * 50);
        scene->addChild(node);
        node->release();
        node->scheduleUpdate();
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f, 0.95f, 1.05f), engine::ScaleTo::create(0.5f, 1.05f, 0.95f), nullptr)));
    }
    director->step(1.0f / 60);  // settle the pool
    for (auto _ : state) {
        director->step(1.0f / 60);
    }
    // The reported time per iteration (ns) is the time per frame.
    state.counters["nodes"] = count;
    harness::resetEngine();
}

} // namespace

BENCHMARK(BM_DirectorStep1000Nodes)->Arg(1000)->Unit(benchmark::kNanosecond);
