// The launch to the menu's first frame: the application delegate's whole start-up (saved
// progress, sprite sheets, configuration, board data, sounds, texts), the splash's second
// and the menu's first frame, headless, for a player whose level 1 has a star. Every
// iteration starts with empty texture, frame and sound caches; what the program reads once
// per run by design (the tile catalogue, the level objects, layout bytes) stays read.
#include "app/play/PlaySession.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "platform/KvAdsManager.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/startup/AppDelegate.h"
#include "screens/startup/LayerMenu.h"
#include "services/FbRemoteConfig.h"
#include "services/SaveXml.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"
#include "support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

const std::string kResources = std::string(GAME_SOURCE_DIR) + "/Resources/";

bool menuShows() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<LayerMenu*>(child)) return true;
    return false;
}

// A fresh engine and services that have read nothing yet, as at a launch.
void resetEngineAndServices() {
    harness::resetEngine();
    harness::pinSeams();
    harness::useGameView(720, 1280);
    VisibleRect::s_visibleRect = engine::Rect();
    SaveXml::destroyInstance();
    UserData::resetForTests();
    Sound::resetForTests();
    FbRemoteConfig::resetForTests();
    KvAdsManager::resetForTests();
}

// A fresh engine on the shipped data, with a save file that has a star on level 1.
void freshStart(const std::string& writable) {
    resetEngineAndServices();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(kResources);
    files->setWritablePath(writable);
}

void LaunchToMenuFirstFrame(benchmark::State& state) {
    engine::setLogSink([](const std::string&) {});
    char pattern[] = "/tmp/startup-bench-XXXXXX";
    const std::string writable = std::string(mkdtemp(pattern)) + "/";
    freshStart(writable);
    UserData::share()->setNumberStar(1, 1);
    UserData::share()->setLevelPassed(3);
    UserData::share()->save();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshStart(writable);
        auto delegate = std::make_unique<AppDelegate>();
        state.ResumeTiming();
        delegate->initGLContextAttrs();
        delegate->applicationDidFinishLaunching();
        frames = 0;
        while (!menuShows() && frames < 120) {
            engine::Director::getInstance()->step(1.0f / 60);
            ++frames;
        }
        engine::Director::getInstance()->step(1.0f / 60);  // the menu's first frame
        ++frames;
        state.PauseTiming();
        if (!menuShows()) state.SkipWithError("the menu did not show");
        engine::Director::getInstance()->reset();
        delegate.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
    harness::resetEngine();
    SaveXml::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
}
BENCHMARK(LaunchToMenuFirstFrame)->Unit(benchmark::kMillisecond);

// The peak resident memory of a headless run from the launch (a first run: the splash
// hands over to level 1), level 1 autoplayed to its end, then the level map's page 1 for
// two seconds. The figure is the process's peak: run this case alone for it to mean the
// run's own (--benchmark_filter=PeakResidentLaunchLevelMap).
void PeakResidentLaunchLevelMap(benchmark::State& state) {
    engine::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        // Cases run before this one in the same program leave their progress in the services.
        resetEngineAndServices();
        play::PlaySession session;
        play::Options options;
        options.resources = kResources;
        options.boot = true;
        std::string error;
        if (!session.start(options, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 70; ++i) session.step();
        if (!session.game()) {
            state.SkipWithError("the first run did not go into level 1");
            return;
        }
        const play::AutoplayResult result = session.autoplay(200);
        state.SetLabel(std::string("level 1 ") + play::outcomeName(result.outcome));
        LayerSelectLevel::openPage(1);
        for (int i = 0; i < 120; ++i) session.step();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(PeakResidentLaunchLevelMap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
