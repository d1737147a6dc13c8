#pragma once
// Keeps the running actions of every node and steps them each frame (frame step 2).
//
// A node with actions is retained until its last action ends, so a node that removes
// itself from its parent inside its own action stays valid until the frame's step is
// over. Actions added during the step start on the next frame; actions removed during
// the step are never stepped again. Targets are stepped in the order they first got
// an action, and each target's actions in the order they were run.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // paused: the target is not running yet; its actions wait for resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot;
    struct Element;

    Element* find(const Node* target) const;
    void removeSlot(Element& element, std::size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;  // first-action order
    std::unordered_map<const Node*, Element*> index_;
    // Targets paused before they had any action (so later actions wait too).
    std::unordered_map<const Node*, bool> pausedWithoutActions_;
    bool locked_ = false;
    bool dirty_ = false;
};

} // namespace engine
