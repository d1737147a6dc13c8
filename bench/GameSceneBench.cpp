// The game scene's frame (board layer step, HUD, actions, scene) on the heaviest shipped
// level, settled and in the middle of a cascade, per frame; and the play tool's speed as
// simulated time over wall time (a whole level autoplayed).
#include "app/play/PlaySession.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

namespace {

const std::string kResources = std::string(GAME_SOURCE_DIR) + "/Resources";

// The shipped level with the most cells and objects on its board at the start.
int heaviestLevel() {
    static int heaviest = 0;
    if (heaviest) return heaviest;
    play::PlaySession probe;  // boots the engine on the shipped data
    std::string error;
    if (!probe.start(play::levelOptions(kResources, 1, 1), error)) return heaviest = 1;
    std::size_t most = 0;
    heaviest = 1;
    for (int n = 1; engine::FileUtils::getInstance()->isFileExist("maps/map_" + std::to_string(n) + ".tmx"); ++n) {
        Level* level = Level::create(n);
        if (!level) continue;
        std::size_t weight = 0;
        for (MTile* cell : level->allTiles) weight += 1 + cell->children.size();
        if (weight > most) most = weight, heaviest = n;
        level->release();
    }
    return heaviest;
}

void quiet() { engine::setLogSink([](const std::string&) {}); }

void GameSceneFrameSettled(benchmark::State& state) {
    quiet();
    const int level = heaviestLevel();
    play::PlaySession session;
    std::string error;
    if (!session.start(play::levelOptions(kResources, 1, level), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    session.idle();
    for (auto _ : state) session.step();
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(GameSceneFrameSettled)->Unit(benchmark::kMicrosecond);

// Frames from a chain's release until the board has settled again; between cascades a
// new chain is drawn, untimed.
void GameSceneFrameMidCascade(benchmark::State& state) {
    quiet();
    const int level = heaviestLevel();
    std::string error;
    auto session = std::make_unique<play::PlaySession>();
    auto begin = [&] {
        session = std::make_unique<play::PlaySession>();
        return session->start(play::levelOptions(kResources, 1, level), error);
    };
    if (!begin()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream ignored;
    for (auto _ : state) {
        while (session->settled() || session->haltingPopupShown()) {
            // Untimed: a new chain (or a new game once the level has ended).
            session->idle();
            std::vector<play::Cell> chain = session->longestChain();
            if (session->levelEnded() || chain.empty()) {
                if (!begin()) break;
                continue;
            }
            play::Command drag;
            drag.kind = play::CommandKind::Drag;
            drag.cells = chain;
            session->run(drag, ignored, error);
        }
        const auto t0 = std::chrono::steady_clock::now();
        session->step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(GameSceneFrameMidCascade)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole level autoplayed headless, a new seed each time: the counter "simulated_x" is
// simulated seconds per wall-clock second of play (the chain search included).
void PlayToolAutoplaySpeed(benchmark::State& state) {
    quiet();
    const int level = int(state.range(0));
    double simulated = 0;
    std::uint32_t seed = 0;
    for (auto _ : state) {
        // Start-up (loading the sheets and the level) is not play: untimed.
        state.PauseTiming();
        auto session = std::make_unique<play::PlaySession>();
        std::string error;
        if (!session->start(play::levelOptions(kResources, ++seed, level), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const long startFrames = session->frame();
        state.ResumeTiming();
        const play::AutoplayResult result = session->autoplay(1000);
        simulated += double(result.frames - startFrames) / 60.0;
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["simulated_x"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(PlayToolAutoplaySpeed)->Arg(3)->Arg(18)->Unit(benchmark::kMillisecond);

} // namespace
