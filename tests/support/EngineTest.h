#pragma once
// The GoogleTest fixture for engine and game tests: every singleton reset before and
// after each test, file utilities pointed at a fixture tree, the writable directory at
// a fresh temporary directory, randomness and the clock pinned. The harness functions
// (EngineHarness.h) are available unqualified inside tests.

#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The resource root for this test (default: the tests' fixture tree).
    virtual std::string fixtureRoot() const;
    // The fresh writable directory (ends with '/').
    const std::string& writableDir() const { return writableDir_; }

    // Frame driver and input, forwarded for brevity.
    static void step(float dt = harness::kFrameDt) { harness::step(dt); }
    static void runFrames(int frames, float dt = harness::kFrameDt) { harness::runFrames(frames, dt); }
    static int runSeconds(float seconds, float dt = harness::kFrameDt) { return harness::runSeconds(seconds, dt); }
    static bool runUntil(const std::function<bool()>& pred, int maxFrames, float dt = harness::kFrameDt) {
        return harness::runUntil(pred, maxFrames, dt);
    }
    static void tap(const engine::Vec2& p, int id = 0, float dt = harness::kFrameDt) { harness::tap(p, id, dt); }
    static void press(const engine::Vec2& p, int id = 0, float dt = harness::kFrameDt) { harness::press(p, id, dt); }
    static void release(const engine::Vec2& p, int id = 0, float dt = harness::kFrameDt) {
        harness::release(p, id, dt);
    }
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4, int id = 0,
                     float dt = harness::kFrameDt) {
        harness::drag(from, to, steps, id, dt);
    }
    static bool tapPath(const std::string& path, float dt = harness::kFrameDt) { return harness::tapPath(path, dt); }

private:
    std::string writableDir_;
};
