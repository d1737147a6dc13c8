// Building a level-map page as the game opens one: the page file read into the shared
// table, its pictures, animated layouts and skeleton placed, and its ten level buttons with
// stars and locks. Each round's layer goes at the end of the round and gives its page's
// pictures back, so every round loads them again, as turning to a page does.
#include "app/play/PlaySession.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "screens/map/LayerSelectLevel.h"
#include "services/UserData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void LevelMapBuildPage(benchmark::State& state) {
    engine::setLogSink([](const std::string&) {});
    play::PlaySession session;  // boots the engine on the shipped data
    std::string error;
    if (!session.start(play::levelOptions(std::string(GAME_SOURCE_DIR) + "/Resources", 1, 1), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    UserData::share()->setLevelPassed(12);
    UserData::share()->setNumberStar(11, 2);
    const int page = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LayerSelectLevel* layer = new LayerSelectLevel();
        layer->init();
        layer->loadDataXml(page);
        layer->setup();
        benchmark::DoNotOptimize(layer->locations.size());
        layer->release();
        engine::AutoreleasePool::current().drain();
    }
    state.SetLabel("page " + std::to_string(page));
}
BENCHMARK(LevelMapBuildPage)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
