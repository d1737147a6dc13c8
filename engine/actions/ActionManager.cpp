/*
 * Steps actions target by target and splits removal in two: removeSlot() flags and stops an action
 * at once, and compact() later drops the flagged slots, retires empty elements and releases
 * references. While update() runs, locked_ holds compaction back, so list indices stay valid when
 * a step adds or removes actions. A node's actionEntry_ leads straight to its element; without
 * one, its actionPauseEpoch_ carries the paused state.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

struct Slot {
    Action* action = nullptr;  // retained until compaction
    bool removed = false;
    bool fresh = false;        // added during update: waits for the next frame
};

} // namespace

// One target's actions. The node points at its element while it has one.
struct ActionTargetEntry {
    Node* target = nullptr;    // retained while the element is live
    std::vector<Slot> slots;   // kept (with its capacity) when the element is reused
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) {
    return target ? target->actionEntry_ : nullptr;
}

// A node's epoch of 0 means no remembered pause, which works because pauseEpoch_ is never 0.
bool ActionManager::rememberedPause(const Node* target) const { return target->actionPauseEpoch_ == pauseEpoch_; }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // stop() clears the target but not the original target, so a finished action may be added
    // again; only one still attached is refused.
    if (action->getOriginalTarget() && action->getTarget()) {
        log("ActionManager: an action runs on one node at a time; use clone()");
        return;
    }
    Element* element = find(target);
    if (!element) {
        if (spare_.empty()) {
            owned_.push_back(std::make_unique<Element>());
            element = owned_.back().get();
        } else {
            element = spare_.back();
            spare_.pop_back();
        }
        element->target = target;
        target->retain();
        // The element takes over a pause remembered on the node, and the mark is then cleared so
        // that the state lives in one place.
        element->paused = paused || rememberedPause(target);
        target->actionPauseEpoch_ = 0;
        target->actionEntry_ = element;
        elements_.push_back(element);
    } else if (paused) {
        element->paused = true;
    }
    action->retain();
    element->slots.push_back(Slot{action, false, locked_});
    if (locked_) freshAdded_ = true;
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& element, std::size_t index) {
    Slot& slot = element.slots[index];
    // Until compaction a removed action still has its slot, so this test keeps it from being
    // stopped twice. The flag is set before stop() for the same reason.
    if (slot.removed) return;
    slot.removed = true;
    dirty_ = true;
    slot.action->stop();
}

bool ActionManager::removeFrom(Element& element, Action* action) {
    for (std::size_t i = 0; i < element.slots.size(); ++i) {
        if (element.slots[i].action == action && !element.slots[i].removed) {
            removeSlot(element, i);
            return true;
        }
    }
    return false;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // A running action's original target is the node it was added to: look there first.
    Element* home = find(action->getOriginalTarget());
    bool removed = home && removeFrom(*home, action);
    for (std::size_t e = 0; !removed && e < elements_.size(); ++e) {
        if (elements_[e] != home) removed = removeFrom(*elements_[e], action);
    }
    // During update() the slot stays flagged, and the compaction at the end of the step drops it.
    if (removed && !locked_) compact();
}

// Removes the first match only; removeAllActionsByTag takes every one.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
        if (!element->slots[i].removed && element->slots[i].action->getTag() == tag) {
            removeSlot(*element, i);
            break;
        }
    }
    if (!locked_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
        if (!element->slots[i].removed && element->slots[i].action->getTag() == tag) removeSlot(*element, i);
    }
    if (!locked_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    // Also forgets a remembered pause: the node may be going away.
    target->actionPauseEpoch_ = 0;
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) removeSlot(*element, i);
    if (!locked_) compact();
}

void ActionManager::removeAllActions() {
    for (Element* element : elements_) {
        for (std::size_t i = 0; i < element->slots.size(); ++i) removeSlot(*element, i);
    }
    // Every pause remembered on a node so far no longer counts.
    ++pauseEpoch_;
    // When the counter wraps it skips 0, the value that marks a node without a remembered pause.
    if (pauseEpoch_ == 0) pauseEpoch_ = 1;
    if (!locked_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    // Untagged actions carry INVALID_TAG, so a search for it answers null rather than an arbitrary
    // untagged action.
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    for (const Slot& slot : element->slots) {
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

// Flagged slots can still be in the list during a step, so they are left out of the count.
std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(
        std::count_if(element->slots.begin(), element->slots.end(), [](const Slot& s) { return !s.removed; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const Element* element : elements_) count += getNumberOfRunningActionsInTarget(element->target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    if (Element* element = find(target)) {
        element->paused = true;
    } else {
        // With no element to hold the state, the node is marked with the current epoch, and
        // addAction picks the pause up later.
        target->actionPauseEpoch_ = pauseEpoch_;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (!target) return;
    if (Element* element = find(target)) element->paused = false;
    target->actionPauseEpoch_ = 0;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    if (!target) return false;
    if (Element* element = find(target)) return element->paused;
    return rememberedPause(target);
}

void ActionManager::update(float dt) {
    locked_ = true;
    freshAdded_ = false;
    // Elements appended during the step lie beyond this count; actions added to an existing
    // element are held back by their fresh flag instead.
    std::size_t elementCount = elements_.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        Element* element = elements_[e];
        // The pause is tested before each slot, so an action that pauses its own target also holds
        // back that target's remaining actions in this frame.
        for (std::size_t i = 0; i < element->slots.size() && !element->paused; ++i) {
            // A copy, because a step that adds an action can reallocate the slots and leave a
            // reference dangling. The action itself stays retained until compaction, even if its
            // step removes it.
            Slot slot = element->slots[i];
            if (slot.removed || slot.fresh) continue;
            slot.action->step(dt);
            // The step may have removed the action (or added others: re-read the slot).
            if (!element->slots[i].removed && slot.action->isDone()) removeSlot(*element, i);
        }
    }
    locked_ = false;
    // The flags are cleared only after all targets were stepped; sooner, a new action could still
    // run in this frame.
    if (freshAdded_) {
        freshAdded_ = false;
        for (Element* element : elements_) {
            for (Slot& slot : element->slots) slot.fresh = false;
        }
    }
    compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    // Cleared before any release, so a nested call does work only if something was removed since.
    dirty_ = false;
    // References are dropped only after the lists are consistent: releasing a node can
    // destroy it, and its destructor calls back into this manager (which may compact
    // again, into a list of its own).
    std::vector<Ref*> toRelease;
    toRelease.swap(releaseScratch_);
    // Live elements move down in place and keep their order: if the second of three is empty, the
    // first and third end at 0 and 1 and the list shrinks to 2.
    std::size_t kept = 0;
    for (Element* element : elements_) {
        auto& slots = element->slots;
        for (const Slot& slot : slots) {
            if (slot.removed) toRelease.push_back(slot.action);
        }
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.removed; }), slots.end());
        if (!slots.empty()) {
            elements_[kept++] = element;
            continue;
        }
        Node* target = element->target;
        // The node must lose its entry before the element goes to the spare list; otherwise its
        // next action would land in an element that may already serve another node.
        target->actionEntry_ = nullptr;
        // An element paused by its target keeps that state for the target's next actions.
        target->actionPauseEpoch_ = element->paused ? pauseEpoch_ : 0;
        element->target = nullptr;
        element->paused = false;
        spare_.push_back(element);
        // The target follows its own actions in the list, so it is released after them.
        toRelease.push_back(target);
    }
    elements_.resize(kept);
    for (Ref* ref : toRelease) ref->release();
    toRelease.clear();
    // A nested compaction may have left its own buffer in the member, so the larger of the two is
    // kept.
    if (releaseScratch_.capacity() < toRelease.capacity()) releaseScratch_.swap(toRelease);
}

} // namespace engine
