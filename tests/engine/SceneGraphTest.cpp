// Scene graph: child order and visit order, lookups, geometry, cascading appearance,
// lifecycle hooks, and who keeps whom alive.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records its name when drawn, and its enter/exit hooks.
class Probe : public Node {
public:
    static Probe* create(const std::string& name, std::vector<std::string>* log) {
        auto* p = new Probe();
        p->setName(name);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    void draw(Renderer&, const Transform&) override { log_->push_back(getName()); }
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class NullRenderer : public Renderer {};

std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* child : parent->getChildren()) out.push_back(child->getName());
    return out;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

} // namespace

class SceneGraphTest : public EngineTest {
protected:
    std::vector<std::string> log;  // outlives the nodes, which log until teardown
};

TEST_F(SceneGraphTest, ChildrenSortByZWithTiesInInsertionOrder) {
    Node* root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    root->addChild(named("e"), -1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "d", "a", "c"}));

    // Setting the same z keeps the place; a reordered child goes after the others of its new z.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    root->getChildByName("a")->setLocalZOrder(2);
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    root->getChildByName("e")->setLocalZOrder(5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "d", "c", "a", "e"}));
}

TEST_F(SceneGraphTest, VisitDrawsNegativeZThenSelfThenRestAndSkipsHiddenSubtrees) {
    Probe* root = Probe::create("root", &log);
    Probe* back = Probe::create("back", &log);
    Probe* front = Probe::create("front", &log);
    Probe* middle = Probe::create("middle", &log);
    root->addChild(front, 2);
    root->addChild(back, -3);
    root->addChild(middle, 0);
    back->addChild(Probe::create("backChild", &log), -1);
    Probe* hidden = Probe::create("hidden", &log);
    hidden->addChild(Probe::create("underHidden", &log));
    hidden->setVisible(false);
    front->addChild(hidden);

    NullRenderer renderer;
    root->visit(&renderer);
    EXPECT_EQ(log, (std::vector<std::string>{"backChild", "back", "root", "middle", "front"}));

    log.clear();
    root->visit(nullptr);  // headless: nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneGraphTest, LookupByNameTagPathAndRecursively) {
    Node* root = Node::create();
    Node* panel = named("panel");
    Node* button = named("button");
    Node* label = named("label");
    root->addChild(panel, 0, 7);
    panel->addChild(button);
    button->addChild(label, 0, std::string("title"));
    root->addChild(named("title"));  // shallower but later: depth-first finds panel's first

    EXPECT_EQ(root->getChildByTag(7), panel);
    EXPECT_EQ(root->getChildByName("panel"), panel);
    EXPECT_EQ(root->getChildByName("button"), nullptr);
    EXPECT_EQ(root->getChildByPath("panel/button/title"), label);
    EXPECT_EQ(root->getChildByPath("panel/missing/title"), nullptr);
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    EXPECT_EQ(root->findChildRecursive("title"), label);
    EXPECT_EQ(root->findChildRecursive("nothing"), nullptr);
    EXPECT_EQ(root->getChild<Node>("panel"), panel);
    EXPECT_EQ(root->getChild<Scene>("panel"), nullptr);
}

TEST_F(SceneGraphTest, WorldAndNodeSpaceFollowPositionAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90);  // clockwise: the child's +x points down in the world
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);

    Vec2 anchorWorld = child->convertToWorldSpace({20, 10});
    EXPECT_TRUE(anchorWorld.fuzzyEquals({100, 190}, 1e-4f)) << anchorWorld.x << "," << anchorWorld.y;
    EXPECT_TRUE(child->getWorldPosition().fuzzyEquals({100, 190}, 1e-4f));
    Vec2 corner = child->convertToWorldSpace({40, 10});  // +20 along child x, scaled by 2
    EXPECT_TRUE(corner.fuzzyEquals({100, 150}, 1e-4f)) << corner.x << "," << corner.y;
    Vec2 back = child->convertToNodeSpace(corner);
    EXPECT_TRUE(back.fuzzyEquals({40, 10}, 1e-4f));
    EXPECT_TRUE(child->convertToNodeSpaceAR(anchorWorld).fuzzyEquals({0, 0}, 1e-4f));

    // Bounding box in the parent's space: 80x40 around (10, 0).
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), -30, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 50, 1e-4);
    EXPECT_NEAR(box.getMinY(), -20, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 20, 1e-4);

    // Rotated 90 degrees, the box swaps its sides.
    child->setRotation(90);
    box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
}

// A rotation centre apart from the anchor: the node turns about that point, while the
// anchor keeps placing it (unrotated, nothing moves) and scale keeps referring to it.
TEST_F(SceneGraphTest, RotationTurnsAboutTheRotationCentreWhileTheAnchorPlacesTheNode) {
    Node* node = Node::create();
    node->setContentSize({40, 80});
    node->setAnchorPoint({0.5f, 0});  // bottom centre
    node->setPosition(100, 100);
    node->setRotationCentre({0.5f, 0.5f});
    EXPECT_TRUE(node->convertToWorldSpace({20, 40}).fuzzyEquals({100, 140}, 1e-4f));
    EXPECT_TRUE(node->convertToWorldSpace({20, 0}).fuzzyEquals({100, 100}, 1e-4f));
    node->setRotation(90);
    // The centre stays put; the top (20, 80) now points right, the bottom left.
    EXPECT_TRUE(node->convertToWorldSpace({20, 40}).fuzzyEquals({100, 140}, 1e-4f));
    EXPECT_TRUE(node->convertToWorldSpace({20, 80}).fuzzyEquals({140, 140}, 1e-4f));
    EXPECT_TRUE(node->convertToWorldSpace({20, 0}).fuzzyEquals({60, 140}, 1e-4f));
    EXPECT_TRUE(node->convertToNodeSpace({140, 140}).fuzzyEquals({20, 80}, 1e-4f));
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0));
    // Cleared, it turns about the anchor again: the centre swings to the right.
    node->clearRotationCentre();
    EXPECT_TRUE(node->convertToWorldSpace({20, 40}).fuzzyEquals({140, 100}, 1e-4f));
}

TEST_F(SceneGraphTest, OpacityAndColourCascadeToChildren) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    root->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(grandChild->getOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);
    grandChild->setOpacity(128);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 32);

    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 128);

    root->setColor({255, 0, 128});
    grandChild->setColor({128, 255, 255});
    EXPECT_EQ(grandChild->getDisplayedColor(), Rgb(128, 0, 128));
}

TEST_F(SceneGraphTest, EnterAndExitHooksFollowTheRunningScene) {
    Scene* scene = Scene::create();
    Probe* a = Probe::create("a", &log);
    a->addChild(Probe::create("a1", &log));
    scene->addChild(a);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(log.empty());

    Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(a->isRunning());
    // An override's own code after Node::onEnter() sees its children entered already.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a1", "enter a"}));

    log.clear();
    Probe* late = Probe::create("late", &log);
    scene->addChild(late);  // added to a running parent: enters at once
    EXPECT_EQ(log, (std::vector<std::string>{"enter late"}));

    log.clear();
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit a1"}));
}

TEST_F(SceneGraphTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutCleanupKeepsThem) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    scene->addChild(kept);
    scene->addChild(cleaned);
    int ticks = 0;
    for (Node* n : {kept, cleaned}) {
        n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        n->schedule([&ticks](float) { ++ticks; }, "tick");
        n->scheduleUpdate();
    }
    kept->retain();
    kept->removeFromParentAndCleanup(false);
    cleaned->removeFromParentAndCleanup(true);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));

    // Off the scene the kept node is paused; re-added, it goes on.
    step(harness::kExactDt);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(kept->getRotation(), 0);
    scene->addChild(kept);
    kept->release();
    step(harness::kExactDt);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(kept->getRotation(), 90.0f / 64);
}

TEST_F(SceneGraphTest, DestroyedParentClearsParentPointersOfSurvivingChildren) {
    Node* parent = new Node();
    Node* child = Node::create();
    child->retain();  // someone else keeps the child, as the game keeps line sprites
    parent->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->referenceCount(), 3u);  // creation (pooled), ours, the parent's

    parent->release();  // destroyed here
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 2u);

    Node* newParent = Node::create();
    newParent->addChild(child);  // re-parenting works after the old parent died
    EXPECT_EQ(child->getParent(), newParent);
    child->release();
    AutoreleasePool::current().drain();  // frees newParent and, with it, child
}

TEST_F(SceneGraphTest, RefusesInvalidChildren) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    Node* other = Node::create();
    other->addChild(child);     // already has a parent
    other->addChild(nullptr);   // null
    child->addChild(root);      // a cycle
    root->addChild(root);       // itself
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(SceneGraphTest, AutoreleasedNodesLiveUntilTheFrameDrainsUnlessRetained) {
    AutoreleasePool& pool = AutoreleasePool::current();
    Node* loose = Node::create();
    Node* kept = Node::create();
    kept->retain();
    Node* parented = Node::create();
    kept->addChild(parented);
    EXPECT_TRUE(pool.contains(loose));
    EXPECT_EQ(parented->referenceCount(), 2u);

    step(harness::kExactDt);  // the frame drains the pool: `loose` is gone
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(kept->referenceCount(), 1u);
    EXPECT_EQ(parented->referenceCount(), 1u);  // held by its parent only

    kept->removeChild(parented);  // the last reference: freed here
    EXPECT_EQ(kept->getChildrenCount(), 0u);
    kept->release();
}

TEST_F(SceneGraphTest, ChildRemovingItselfFromItsOwnExitHookIsReleasedOnce) {
    struct Leaver : Node {
        void onExit() override {
            Node::onExit();
            removeFromParent();  // e.g. a popup that closes when its screen goes
        }
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* holder = Node::create();
    scene->addChild(holder);
    auto* leaver = new Leaver();
    holder->addChild(leaver);
    EXPECT_EQ(leaver->referenceCount(), 2u);  // ours and the holder's
    holder->removeChild(leaver);
    EXPECT_EQ(leaver->getParent(), nullptr);
    EXPECT_EQ(leaver->referenceCount(), 1u);
    leaver->release();

    // The same through removeAllChildren.
    auto* second = new Leaver();
    holder->addChild(second);
    holder->addChild(Node::create());
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(second->referenceCount(), 1u);
    second->release();
}

TEST_F(SceneGraphTest, ColourLayerDrawsItsBoxWithTheCascadedColourAndTransform) {
    struct RectRecorder : Renderer {
        void drawSolidRect(const Transform& t, const Rect& r, const Rgba& c, const BlendFunc&) override {
            rects.push_back({t.applyRect(r), c});
        }
        std::vector<std::pair<Rect, Rgba>> rects;
    };
    Node* root = Node::create();
    root->setOpacity(128);
    root->setPosition(10, 20);
    LayerColor* layer = LayerColor::create(Rgba(255, 0, 0, 255), 100, 50);
    layer->setScale(2);  // anchor at the bottom left: grows up and right
    root->addChild(layer);
    LayerColor* hidden = LayerColor::create(Rgba(0, 0, 255, 255), 10, 10);
    hidden->setVisible(false);
    root->addChild(hidden);

    RectRecorder renderer;
    root->visit(&renderer);
    ASSERT_EQ(renderer.rects.size(), 1u);
    EXPECT_EQ(renderer.rects[0].first, Rect(10, 20, 200, 100));
    EXPECT_EQ(renderer.rects[0].second, Rgba(255, 0, 0, 128));
    EXPECT_EQ(LayerColor::create(Rgba(1, 2, 3, 4))->getContentSize(), Director::getInstance()->getWinSize());
}
