#pragma once
// The injection API: the desktop backend and tests feed input through these calls.
// Each call queues an event; the director dispatches the queue at the start of the
// next frame (step 1), in the order the calls were made. Touch points are world
// points. Touch ids keep apart simultaneous fingers (0 for the mouse).
// postToEngineThread may be called from any thread; the rest from the engine thread.

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

#include <cstddef>
#include <functional>

namespace engine {
namespace input {

void touchBegan(const Vec2& worldPoint, int id = 0);
void touchMoved(const Vec2& worldPoint, int id = 0);
void touchEnded(const Vec2& worldPoint, int id = 0);
void touchCancelled(const Vec2& worldPoint, int id = 0);
void keyPressed(KeyCode key);
void keyReleased(KeyCode key);
// A host message (work handed over from the host's threads).
void postToEngineThread(std::function<void()> work);

// Frame step 1: dispatches everything queued before this call. Work queued while
// dispatching waits for the next frame.
void dispatchQueued();
std::size_t pendingCount();
// Drops the queue and every touch in progress (no events).
void reset();

} // namespace input
} // namespace engine
