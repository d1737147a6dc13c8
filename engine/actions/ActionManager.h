#pragma once
// Keeps the running actions of every node and steps them each frame (frame step 2).
//
// A node with actions is retained until its last action ends, so a node that removes
// itself from its parent inside its own action stays valid until the frame's step is
// over. Actions added during the step start on the next frame; actions removed during
// the step are never stepped again. Targets are stepped in the order they first got
// an action, and each target's actions in the order they were run.
//
// Bookkeeping lives on the nodes themselves (the node's entry here, and a pause
// remembered while it has no actions), so a node entering, leaving or getting its
// first action costs no lookup and no allocation: entries of finished targets are kept
// for reuse. A node therefore belongs to one manager, the director's; the engine makes
// no other.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;
class Ref;
struct ActionTargetEntry;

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
    // Also forgets every pause remembered for nodes without actions.
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    using Element = ActionTargetEntry;

    static Element* find(const Node* target);
    bool rememberedPause(const Node* target) const;
    void removeSlot(Element& element, std::size_t index);
    bool removeFrom(Element& element, Action* action);
    void compact();

    std::vector<Element*> elements_;              // live targets, first-action order
    std::vector<std::unique_ptr<Element>> owned_;  // every element ever made
    std::vector<Element*> spare_;                 // finished elements, ready for reuse
    std::vector<Ref*> releaseScratch_;            // compaction's list, kept for its capacity
    // A pause remembered on a node counts only if taken since the last removeAllActions.
    unsigned pauseEpoch_ = 1;
    bool locked_ = false;
    bool dirty_ = false;
    bool freshAdded_ = false;  // an action was added during the current update
};

} // namespace engine
