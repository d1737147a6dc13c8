#pragma once
// The engine test harness: reset of every engine singleton, a frame driver, input
// helpers that go through the normal touch dispatch, and readers of the node tree.
// The functions work on the director's running scene; EngineTest (EngineTest.h)
// wraps them in a GoogleTest fixture.

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace harness {

// Exact in binary: timing tests use it so sums of steps carry no rounding.
constexpr float kExactDt = 1.0f / 64;
// The game's frame interval, for integration tests.
constexpr float kFrameDt = 1.0f / 60;

// The pinned wall clock: 2026-01-15 12:00:00 UTC (a Thursday); local time = UTC.
constexpr std::time_t kPinnedTime = 1768478400;
constexpr std::uint32_t kRandomSeed = 20260115u;

// Director (scenes, scheduler, actions, listeners, queued input), autorelease pool,
// render caches (textures, sprite frames, fonts), the layout loader's text hook and
// every service (files, settings, audio, host registry, log, random, clock).
void resetEngine();
// Randomness seeded with kRandomSeed (the shared engine and rand()), the clock pinned
// at kPinnedTime with local time equal to UTC.
void pinSeams();
// The game's view: design 720x1280 with fixed width on a frame of the given pixels.
void useGameView(float frameWidth = 720, float frameHeight = 1280);

// --- frame driver ---------------------------------------------------------------------
void step(float dt = kFrameDt);
void runFrames(int frames, float dt = kFrameDt);
// As many whole frames as it takes to cover `seconds`.
int runSeconds(float seconds, float dt = kFrameDt);
// Steps until pred() holds (checked before each frame). Answers whether it did within
// maxFrames frames.
bool runUntil(const std::function<bool()>& pred, int maxFrames, float dt = kFrameDt);

// --- input (each call injects, then runs one frame of `dt` so it is dispatched) -----
void press(const engine::Vec2& worldPoint, int id = 0, float dt = kFrameDt);
void moveTo(const engine::Vec2& worldPoint, int id = 0, float dt = kFrameDt);
void release(const engine::Vec2& worldPoint, int id = 0, float dt = kFrameDt);
void cancel(const engine::Vec2& worldPoint, int id = 0, float dt = kFrameDt);
void tap(const engine::Vec2& worldPoint, int id = 0, float dt = kFrameDt);
// Press at `from`, `steps` moves ending at `to`, release at `to`.
void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 4, int id = 0, float dt = kFrameDt);
// Back key pressed and released.
void pressBack(float dt = kFrameDt);

// --- finding nodes --------------------------------------------------------------------
// A node by path of names from the running scene: "a/b/c" exactly, else the first
// segment found anywhere below the scene and the rest below it. nullptr if missing.
engine::Node* findByPath(const std::string& path);
// The world point at the centre of a node's content box.
engine::Vec2 worldCenter(const engine::Node* node);
// Taps the centre of the node at `path`; false (and no input) when it is missing.
bool tapPath(const std::string& path, float dt = kFrameDt);
// The node and all its ancestors are visible, and it belongs to the running scene.
bool isShown(const engine::Node* node);

// --- readers ----------------------------------------------------------------------------
// One line per node, indented two spaces per level:
//   name [hidden] pos=(x,y) [z=..] [tag=..]
// Unnamed nodes show as "-". Extra text per node may be appended by a describer
// installed with setNodeDescriber (the widget helpers add texts and frames).
std::string dumpTree(const engine::Node* root);
void setNodeDescriber(std::function<std::string(const engine::Node*)> describer);
// Every timeline play since the last resetEngine() (or clearClipsPlayed()), in order:
// "<node name> <clip>" with " loop" for a looping play; a frame range shows as
// "<first>-<last>"; "-" stands for an unnamed node or a timeline not yet on a node.
const std::vector<std::string>& clipsPlayed();
void clearClipsPlayed();

} // namespace harness
