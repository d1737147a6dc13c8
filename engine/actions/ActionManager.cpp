#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

struct ActionManager::Slot {
    Action* action = nullptr;  // retained until compaction
    bool removed = false;
    bool fresh = false;        // added during update: waits for the next frame
};

struct ActionManager::Element {
    Node* target = nullptr;    // retained while the element exists
    std::vector<Slot> slots;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getOriginalTarget() && action->getTarget()) {
        log("ActionManager: an action runs on one node at a time; use clone()");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        element = created.get();
        element->target = target;
        target->retain();
        auto pending = pausedWithoutActions_.find(target);
        element->paused = paused || (pending != pausedWithoutActions_.end() && pending->second);
        pausedWithoutActions_.erase(target);
        elements_.push_back(std::move(created));
        index_[target] = element;
    } else if (paused) {
        element->paused = true;
    }
    action->retain();
    element->slots.push_back(Slot{action, false, locked_});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& element, std::size_t index) {
    Slot& slot = element.slots[index];
    if (slot.removed) return;
    slot.removed = true;
    dirty_ = true;
    slot.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& element : elements_) {
        for (std::size_t i = 0; i < element->slots.size(); ++i) {
            if (element->slots[i].action == action && !element->slots[i].removed) {
                removeSlot(*element, i);
                if (!locked_) compact();
                return;
            }
        }
    }
}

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
    // Also forgets a remembered pause: the node may be going away, and its address may
    // be reused by a new node.
    pausedWithoutActions_.erase(target);
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->slots.size(); ++i) removeSlot(*element, i);
    if (!locked_) compact();
}

void ActionManager::removeAllActions() {
    for (auto& element : elements_) {
        for (std::size_t i = 0; i < element->slots.size(); ++i) removeSlot(*element, i);
    }
    pausedWithoutActions_.clear();
    if (!locked_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    for (const Slot& slot : element->slots) {
        if (!slot.removed && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(
        std::count_if(element->slots.begin(), element->slots.end(), [](const Slot& s) { return !s.removed; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& element : elements_) count += getNumberOfRunningActionsInTarget(element->target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    } else {
        pausedWithoutActions_[target] = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
    pausedWithoutActions_.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    if (Element* element = find(target)) return element->paused;
    auto it = pausedWithoutActions_.find(target);
    return it != pausedWithoutActions_.end() && it->second;
}

void ActionManager::update(float dt) {
    locked_ = true;
    std::size_t elementCount = elements_.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        Element* element = elements_[e].get();
        for (std::size_t i = 0; i < element->slots.size() && !element->paused; ++i) {
            Slot slot = element->slots[i];
            if (slot.removed || slot.fresh) continue;
            slot.action->step(dt);
            // The step may have removed the action (or added others: re-read the slot).
            if (!element->slots[i].removed && slot.action->isDone()) removeSlot(*element, i);
        }
    }
    locked_ = false;
    for (auto& element : elements_) {
        for (Slot& slot : element->slots) slot.fresh = false;
    }
    compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // References are dropped only after the lists are consistent: releasing a node can
    // destroy it, and its destructor calls back into this manager.
    std::vector<Ref*> toRelease;
    for (auto& element : elements_) {
        auto& slots = element->slots;
        for (const Slot& slot : slots) {
            if (slot.removed) toRelease.push_back(slot.action);
        }
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.removed; }), slots.end());
    }
    auto split = std::stable_partition(elements_.begin(), elements_.end(),
                                       [](const std::unique_ptr<Element>& e) { return !e->slots.empty(); });
    for (auto it = split; it != elements_.end(); ++it) {
        Element& element = **it;
        index_.erase(element.target);
        // An element paused by its target keeps that state for the target's next actions.
        if (element.paused) pausedWithoutActions_[element.target] = true;
        toRelease.push_back(element.target);
    }
    elements_.erase(split, elements_.end());
    for (Ref* ref : toRelease) ref->release();
}

} // namespace engine
