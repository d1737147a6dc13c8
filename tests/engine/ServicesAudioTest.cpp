// The audio engine: ids, states and the backend seam.

#include "engine/services/AudioEngine.h"
#include "engine/services/ServicesReset.h"

#include <gtest/gtest.h>

#include <thread>

using engine::AudioEngine;
using engine::AudioState;

namespace {

// Tests the static audio interface against its recorder, a backend that keeps a list of the calls
// reaching it. play2d hands out an id, the other calls name the sound by that id, and the tests
// compare the reported states with the recorded calls. The end of a sound takes another path:
// notifyFinished may come from any thread, and the callback runs later, when the engine thread
// asks for a state or calls processFinished. Since the engine's state is shared by the whole
// process, the fixture resets it before and after each test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetServicesForTests(); }
    void TearDown() override { engine::resetServicesForTests(); }
};

TEST_F(AudioEngineTest, IdsAreNeverReusedEvenAfterStopsFailuresAndReset) {
    // Kept across all rounds, so an id given out again after a reset makes insert report false.
    std::set<int> seen;
    AudioEngine::recorder().failPath("sound/broken.ogg");
    for (int round = 0; round < 3; ++round) {
        const int a = AudioEngine::play2d("sound/a.ogg");
        const int b = AudioEngine::play2d("sound/b.ogg", true, 0.5f);
        EXPECT_EQ(AudioEngine::play2d("sound/broken.ogg"), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
        ASSERT_GE(a, 0);
        EXPECT_TRUE(seen.insert(a).second);
        EXPECT_TRUE(seen.insert(b).second);
        // One sound is stopped by its id and the other by stopAll, so both ways of retiring an id
        // come before the next round.
        AudioEngine::stop(a);
        AudioEngine::stopAll();
        AudioEngine::reset();
        // The failing path is registered again after the reset, so the next round does not depend
        // on the reset keeping it.
        AudioEngine::recorder().failPath("sound/broken.ogg");
    }
}

TEST_F(AudioEngineTest, PausedIsNotPlayingAndStoppedIsGone) {
    const int id = AudioEngine::play2d("music/menu.ogg", true, 0.8f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.8f);

    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    EXPECT_NE(AudioEngine::getState(id), AudioState::PLAYING);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);

    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
    // An id that was never given out gets the same answer as a stopped one, so ERROR does not tell
    // the two apart.
    EXPECT_EQ(AudioEngine::getState(12345), AudioState::ERROR);
    // Calls on a stale id are ignored, not passed to the backend.
    AudioEngine::recorder().clear();
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::setVolume(id, 0.1f);
    AudioEngine::stop(id);
    EXPECT_TRUE(AudioEngine::recorder().calls().empty());
}

TEST_F(AudioEngineTest, TheRecorderSeesEveryCallInOrder) {
    const int a = AudioEngine::play2d("a.ogg", false, 2.0f);  // volume clamped to 1
    const int b = AudioEngine::play2d("b.ogg", true, 0.25f);
    AudioEngine::setVolume(b, 0.5f);
    AudioEngine::pauseAll();
    AudioEngine::pause(a);  // already paused: nothing new
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    std::vector<std::string> ops;
    for (const auto& call : AudioEngine::recorder().calls()) ops.push_back(call.op + ":" + std::to_string(call.id));
    // The calls on all sounds reach the backend as one call per sound, in the order the sounds
    // were started. The extra pause of a adds no entry, which leaves nine.
    const std::vector<std::string> expected = {
        "play:" + std::to_string(a),   "play:" + std::to_string(b),   "setVolume:" + std::to_string(b),
        "pause:" + std::to_string(a),  "pause:" + std::to_string(b),  "resume:" + std::to_string(a),
        "resume:" + std::to_string(b), "stop:" + std::to_string(a),   "stop:" + std::to_string(b)};
    EXPECT_EQ(ops, expected);
    // The backend receives the volume after clamping, 1.0 instead of the 2.0 that was asked for.
    EXPECT_FLOAT_EQ(AudioEngine::recorder().calls()[0].volume, 1.0f);
    EXPECT_EQ(AudioEngine::recorder().playedPaths(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    EXPECT_TRUE(AudioEngine::activeIds().empty());
}

TEST_F(AudioEngineTest, AFinishedSoundCallsBackOnceOnTheEngineThreadAndLeavesItsId) {
    const int id = AudioEngine::play2d("pop.ogg");
    const int looping = AudioEngine::play2d("music.ogg", true);
    int calls = 0;
    std::thread::id callbackThread;
    AudioEngine::setFinishCallback(id, [&](int finished, const std::string& path) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_EQ(finished, id);
        EXPECT_EQ(path, "pop.ogg");
    });
    // A mixer reports the end on its own thread, twice by mistake.
    std::thread mixer([id] {
        AudioEngine::notifyFinished(id);
        AudioEngine::notifyFinished(id);
    });
    // After the join both reports have been made, so a count still at 0 shows that they were only
    // queued.
    mixer.join();
    EXPECT_EQ(calls, 0);  // nothing runs on the mixer's thread
    // Asking for the state delivers the waiting end first: the callback runs inside this call, on
    // this thread, and the id is already gone in the answer.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // The second report of the same end must not bring a second callback.
    AudioEngine::processFinished();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(AudioEngine::getState(looping), AudioState::PLAYING);

    // A sound stopped before its end is retired is not "finished".
    const int stopped = AudioEngine::play2d("pop.ogg");
    bool stoppedCalled = false;
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { stoppedCalled = true; });
    AudioEngine::notifyFinished(stopped);
    AudioEngine::stop(stopped);
    AudioEngine::processFinished();
    EXPECT_TRUE(stoppedCalled);  // the end was reported first: the callback still runs once
}

// A backend that only counts plays. The counter belongs to the test because the backend itself is
// handed over to the engine, and the test still has to read the count afterwards.
class CountingBackend : public engine::AudioBackend {
public:
    explicit CountingBackend(int* plays) : plays_(plays) {}
    // Counts and reports success in one expression: the first play raises 0 to 1 and returns true,
    // so play2d gives a valid id.
    bool play(int, const std::string&, bool, float) override { return ++*plays_ > 0; }
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void setVolume(int, float) override {}

private:
    int* plays_;
};

TEST_F(AudioEngineTest, AnInstalledBackendReceivesThePlaysInsteadOfTheRecorder) {
    int plays = 0;
    AudioEngine::setBackend(std::make_unique<CountingBackend>(&plays));
    const int id = AudioEngine::play2d("x.ogg");
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_TRUE(AudioEngine::recorder().calls().empty());
    // A null backend brings the recorder back, which the play of y.ogg below shows.
    AudioEngine::setBackend(nullptr);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::ERROR);  // switching stops everything
    AudioEngine::play2d("y.ogg");
    // Only y.ogg is listed, since x.ogg went to the other backend.
    EXPECT_EQ(AudioEngine::recorder().playedPaths(), std::vector<std::string>{"y.ogg"});
}

} // namespace
