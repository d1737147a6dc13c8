/*
 * Keeps one retained list of listeners and calls the matching ones for each event. dispatchEvent
 * picks a routine by event type; that routine takes a sorted snapshot from orderedListeners and
 * checks each entry again just before calling it. Removal has two steps: unregister clears a flag
 * and drops touch claims, then compact takes the marked entries out and releases them once no
 * dispatch is running. For one-by-one touches, claims_ links the began phase to the later ones,
 * recording who accepted each touch id.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Keeps listeners alive while their callbacks run (a callback may remove them).
class RetainedList {
public:
    // References are taken before the first callback and dropped at scope end, which comes before
    // dispatchEvent calls compact().
    explicit RetainedList(std::vector<EventListener*> list) : list_(std::move(list)) {
        for (EventListener* l : list_) l->retain();
    }
    ~RetainedList() {
        for (EventListener* l : list_) l->release();
    }
    // A copy would release listeners it had never retained.
    RetainedList(const RetainedList&) = delete;
    RetainedList& operator=(const RetainedList&) = delete;
    const std::vector<EventListener*>& get() const { return list_; }

private:
    std::vector<EventListener*> list_;
};

// Visits the node itself first, then its descendants depth-first if recursive. The node must not
// be null, and fn must leave the child lists alone while they are being walked.
void forSubtree(Node* node, bool recursive, const std::function<void(Node*)>& fn) {
    fn(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) forSubtree(child, true, fn);
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- registration ------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener) {
    listener->registered_ = true;
    // Ever-increasing number that breaks ties between listeners of equal priority or of the same
    // node: the one added earlier goes first.
    listener->order_ = nextOrder_++;
    // Balanced by the release in compact().
    listener->retain();
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: listener and node are required");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: listener already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a node that is not running yet starts paused and stays silent until
    // resumeEventListenersForTarget() reaches that node.
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener already registered");
        return;
    }
    // A null node is what marks a listener as fixed-priority in isActive() and orderedListeners().
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts it after the node-bound listeners and after fixed priority 0. The
    // dispatcher's own reference keeps the returned pointer valid while it is registered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::unregister(EventListener* listener) {
    // Only marked here; the list itself changes in compact(), never under a loop.
    listener->registered_ = false;
    // Claims hold plain pointers without a reference, so the listener must leave every claim list
    // before compact() can release it.
    for (auto& claim : claims_) {
        auto& list = claim.second;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }
    dirty_ = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // During a dispatch a removed listener may still be in the list; the flag makes a second
    // removal do nothing.
    if (!listener || !listener->registered_) return;
    unregister(listener);
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node || listeners_.empty()) return;
    forSubtree(node, recursive, [this](Node* n) {
        for (EventListener* l : listeners_) {
            // Safe inside this loop because unregister() leaves listeners_ itself untouched.
            if (l->registered_ && l->node_ == n) unregister(l);
        }
    });
    compact();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (EventListener* l : listeners_) {
        // The type test has to come before the cast: only CUSTOM listeners have an event name.
        if (l->registered_ && l->type_ == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(l)->getEventName() == eventName) {
            unregister(l);
        }
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_) {
        if (l->registered_) unregister(l);
    }
    // unregister() empties the claim lists but leaves their touch ids behind; this drops those
    // too.
    claims_.clear();
    compact();
}

// Only sets a flag. A listener that has already claimed a touch still gets its moves and its end,
// since that path in dispatchTouch() checks registration alone.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node || listeners_.empty()) return;
    forSubtree(node, recursive, [this](Node* n) {
        for (EventListener* l : listeners_) {
            if (l->node_ == n) l->paused_ = true;
        }
    });
}

// Clears the flag whether or not the node runs; isActive() still requires a running node.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node || listeners_.empty()) return;
    forSubtree(node, recursive, [this](Node* n) {
        for (EventListener* l : listeners_) {
            if (l->node_ == n) l->paused_ = false;
        }
    });
}

void EventDispatcher::compact() {
    // While any dispatch is on the stack, dirty_ stays set and the outermost dispatchEvent() does
    // the work when it finishes.
    if (!dirty_ || dispatching_) return;
    dirty_ = false;
    std::vector<EventListener*> removed;
    // A partition rather than std::remove_if, because the removed pointers must survive at the
    // tail to be released. The stable form keeps the rest in registration order.
    auto split = std::stable_partition(listeners_.begin(), listeners_.end(),
                                       [](const EventListener* l) { return l->registered_; });
    removed.assign(split, listeners_.end());
    listeners_.erase(split, listeners_.end());
    // Released last, when listeners_ is already consistent: destroying a listener also destroys
    // whatever its callbacks captured, and that may call back into the dispatcher.
    for (EventListener* l : removed) {
        l->node_ = nullptr;
        l->release();
    }
}

// Counts by flag instead of taking the list size, since listeners removed during a dispatch stay
// in the list until compact().
std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return l->registered_; }));
}

std::size_t EventDispatcher::getListenerCountForTarget(const Node* node) const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [node](const EventListener* l) {
        return l->registered_ && l->node_ == node;
    }));
}

// --- ordering ----------------------------------------------------------------------------

bool EventDispatcher::isActive(const EventListener* listener) const {
    // Checked when the snapshot is built and again before a callback, because an earlier callback
    // may have removed, disabled or paused this listener.
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
    return !listener->node_ || listener->node_->isRunning();
}

// Sorts active listeners of one type into three groups and joins them. With fixed priorities 3, -5
// and 0 and one node-bound listener, the result is -5, the node's listener, 0, 3.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (l->type_ != type || !isActive(l)) continue;
        if (l->node_) {
            graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->order_ < b->order_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        // Draw order of the running scene: a later-drawn node is on top and goes first.
        std::unordered_map<const Node*, std::size_t> drawIndex;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            std::size_t next = 0;
            scene->walkInDrawOrder([&](Node* n) { drawIndex[n] = next++; });
        }
        // Listeners whose node the walk did not visit are dropped, which means all node-bound ones
        // when no scene is running. It also guarantees that the lookups in the sort below find an
        // existing entry.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const EventListener* l) { return drawIndex.count(l->node_) == 0; }),
                    graph.end());
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            std::size_t ia = drawIndex[a->node_], ib = drawIndex[b->node_];
            // Higher index first: a node drawn at index 4 hears the event before one drawn at
            // index 0.
            return ia != ib ? ia > ib : a->order_ < b->order_;
        });
    }
    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
}

// --- dispatch ----------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    // A counter rather than a flag, because a callback may dispatch another event; only the return
    // to zero lets compact() run.
    ++dispatching_;
    switch (event->getType()) {
    case Event::Type::TOUCH: dispatchTouch(static_cast<EventTouch*>(event)); break;
    case Event::Type::KEYBOARD: dispatchKeyboard(static_cast<EventKeyboard*>(event)); break;
    case Event::Type::CUSTOM: dispatchCustom(static_cast<EventCustom*>(event)); break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack, so listeners must not keep the event pointer after their callback
    // returns.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

// Offers each touch to the one-by-one listeners, then passes those not swallowed to the
// all-at-once listeners as one list. If touches 1, 2 and 3 arrive and 2 is swallowed, the second
// group receives 1 and 3.
void EventDispatcher::dispatchTouch(EventTouch* event) {
    using Code = EventTouch::EventCode;
    Code code = event->getEventCode();
    std::vector<Touch*> unswallowed;
    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        if (code == Code::BEGAN) {
            // Claims left from an earlier touch with the same id must not carry over to the new
            // one.
            claims_.erase(touch->getId());
            RetainedList listeners(orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE));
            for (EventListener* l : listeners.get()) {
                auto* one = static_cast<EventListenerTouchOneByOne*>(l);
                if (!isActive(one) || !one->onTouchBegan) continue;
                event->setCurrentTarget(one->node_);
                if (!one->onTouchBegan(touch, event)) continue;
                // The callback may have removed its own listener and still returned true; claiming
                // it then would store a pointer that unregister() has already cleared out.
                if (one->registered_) claims_[touch->getId()].push_back(one);
                if (one->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
                if (event->isStopped()) break;
            }
        } else {
            auto found = claims_.find(touch->getId());
            std::vector<EventListener*> claimers;
            // Copied because a callback that removes a listener edits the claim list in place.
            if (found != claims_.end()) claimers = found->second;
            // The last phase gives up the claim before the callbacks run.
            if (code != Code::MOVED) claims_.erase(touch->getId());
            RetainedList listeners(claimers);
            for (EventListener* l : listeners.get()) {
                auto* one = static_cast<EventListenerTouchOneByOne*>(l);
                // The claimer hears the rest of its touch even if its node left the scene
                // meanwhile, as long as it is still registered.
                if (!one->registered_) continue;
                event->setCurrentTarget(one->node_);
                const auto& handler = code == Code::MOVED ? one->onTouchMoved
                                      : code == Code::ENDED ? one->onTouchEnded
                                                            : one->onTouchCancelled;
                if (handler) {
                    // Calls a copy, so a callback may replace or clear its own handler without
                    // destroying the function being run.
                    auto call = handler;
                    call(touch, event);
                }
                // Tested outside the handler check: a swallowing claimer hides the touch even when
                // it has no handler for this phase.
                if (one->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
                if (event->isStopped()) break;
            }
        }
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (unswallowed.empty() || event->isStopped()) return;
    RetainedList listeners(orderedListeners(EventListener::Type::TOUCH_ALL_AT_ONCE));
    for (EventListener* l : listeners.get()) {
        auto* all = static_cast<EventListenerTouchAllAtOnce*>(l);
        if (!isActive(all)) continue;
        event->setCurrentTarget(all->node_);
        const auto& handler = code == Code::BEGAN   ? all->onTouchesBegan
                              : code == Code::MOVED ? all->onTouchesMoved
                              : code == Code::ENDED ? all->onTouchesEnded
                                                    : all->onTouchesCancelled;
        if (handler) {
            // Copied for the same reason as the one-by-one handlers.
            auto call = handler;
            call(unswallowed, event);
        }
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    RetainedList listeners(orderedListeners(EventListener::Type::KEYBOARD));
    for (EventListener* l : listeners.get()) {
        auto* keyboard = static_cast<EventListenerKeyboard*>(l);
        if (!isActive(keyboard)) continue;
        event->setCurrentTarget(keyboard->node_);
        // Copies the chosen handler, so the callback may reassign it while running.
        auto call = event->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (call) call(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    RetainedList listeners(orderedListeners(EventListener::Type::CUSTOM));
    for (EventListener* l : listeners.get()) {
        auto* custom = static_cast<EventListenerCustom*>(l);
        // The snapshot holds custom listeners of every name, so the name is filtered here.
        if (custom->getEventName() != event->getEventName() || !isActive(custom)) continue;
        event->setCurrentTarget(custom->node_);
        if (custom->onEvent) {
            auto call = custom->onEvent;
            call(event);
        }
        if (event->isStopped()) break;
    }
}

} // namespace engine
