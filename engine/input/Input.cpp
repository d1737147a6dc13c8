/*
 * Collects touches, keys and posted work in a mutex-guarded queue and turns them into dispatcher
 * events when dispatchQueued() runs. The public functions only append; handle() does the real
 * work, in queue order. Touch objects live in a map from began until ended or cancelled, so one
 * touch keeps the same object through its phases. That map has no lock, so dispatchQueued() and
 * reset() must be called from the same thread.
 */
#include "engine/input/Input.h"

#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace input {

namespace {

enum class Kind { TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED, TOUCH_CANCELLED, KEY_PRESSED, KEY_RELEASED, WORK };

// The push calls fill this by position, so the field order matters; fields a kind does not use get
// filler values.
struct Queued {
    Kind kind;
    Vec2 point;
    int id = 0;
    KeyCode key = KeyCode::NONE;
    std::function<void()> work;
};

std::mutex& queueMutex() {
    static std::mutex mutex;
    return mutex;
}

// Access only while holding queueMutex().
std::vector<Queued>& queue() {
    static std::vector<Queued> items;
    return items;
}

// Touches in progress by id (retained).
std::map<int, Touch*>& activeTouches() {
    static std::map<int, Touch*> touches;
    return touches;
}

void push(Queued item) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(item));
}

void dispatchTouch(EventTouch::EventCode code, Touch* touch) {
    EventTouch event(code, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void finishTouch(int id, const Vec2& point, EventTouch::EventCode code) {
    auto& touches = activeTouches();
    auto it = touches.find(id);
    if (it == touches.end()) return;  // never began: nothing to end
    Touch* touch = it->second;
    // Leaves the map before the callbacks run, so a reset() from inside one cannot release this
    // touch a second time. The map's reference is dropped after dispatch.
    touches.erase(it);
    if (touch->getLocation() != point) touch->moveTo(point);
    dispatchTouch(code, touch);
    touch->release();
}

void handle(Queued& item) {
    auto& touches = activeTouches();
    switch (item.kind) {
    case Kind::TOUCH_BEGAN: {
        // A finger id that is still down: its old touch ends as cancelled first.
        if (touches.count(item.id)) {
            finishTouch(item.id, touches[item.id]->getLocation(), EventTouch::EventCode::CANCELLED);
        }
        // The map takes over the initial reference; finishTouch() or reset() releases it.
        auto* touch = new Touch(item.id, item.point);
        touches[item.id] = touch;
        dispatchTouch(EventTouch::EventCode::BEGAN, touch);
        break;
    }
    case Kind::TOUCH_MOVED: {
        auto it = touches.find(item.id);
        // A move for an id that never began, or has already ended, is dropped.
        if (it == touches.end()) break;
        Touch* touch = it->second;
        // Extra reference for the length of the dispatch: a callback may call reset(), which
        // releases the map's one.
        touch->retain();
        touch->moveTo(item.point);
        dispatchTouch(EventTouch::EventCode::MOVED, touch);
        touch->release();
        break;
    }
    case Kind::TOUCH_ENDED: finishTouch(item.id, item.point, EventTouch::EventCode::ENDED); break;
    case Kind::TOUCH_CANCELLED: finishTouch(item.id, item.point, EventTouch::EventCode::CANCELLED); break;
    case Kind::KEY_PRESSED:
    case Kind::KEY_RELEASED: {
        EventKeyboard event(item.key, item.kind == Kind::KEY_PRESSED);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        break;
    }
    case Kind::WORK:
        if (item.work) item.work();
        break;
    }
}

} // namespace

void touchBegan(const Vec2& worldPoint, int id) { push({Kind::TOUCH_BEGAN, worldPoint, id, KeyCode::NONE, nullptr}); }

void touchMoved(const Vec2& worldPoint, int id) { push({Kind::TOUCH_MOVED, worldPoint, id, KeyCode::NONE, nullptr}); }

void touchEnded(const Vec2& worldPoint, int id) { push({Kind::TOUCH_ENDED, worldPoint, id, KeyCode::NONE, nullptr}); }

void touchCancelled(const Vec2& worldPoint, int id) {
    push({Kind::TOUCH_CANCELLED, worldPoint, id, KeyCode::NONE, nullptr});
}

void keyPressed(KeyCode key) { push({Kind::KEY_PRESSED, {}, 0, key, nullptr}); }

void keyReleased(KeyCode key) { push({Kind::KEY_RELEASED, {}, 0, key, nullptr}); }

// Shares the queue with input, so work runs in its posted place between touches and keys.
void postToEngineThread(std::function<void()> work) { push({Kind::WORK, {}, 0, KeyCode::NONE, std::move(work)}); }

void dispatchQueued() {
    std::vector<Queued> items;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        // The lock covers only the swap, so handlers can queue more items without deadlocking.
        // With three items queued and one handler adding another, three are handled now and one
        // waits for the next call.
        items.swap(queue());
    }
    for (Queued& item : items) handle(item);
}

std::size_t pendingCount() {
    std::lock_guard<std::mutex> lock(queueMutex());
    return queue().size();
}

// Drops queued items and active touches silently: no cancelled events reach the listeners.
void reset() {
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        queue().clear();
    }
    auto& touches = activeTouches();
    for (auto& entry : touches) entry.second->release();
    touches.clear();
}

} // namespace input
} // namespace engine
