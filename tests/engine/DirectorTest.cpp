// The director: frame order, deferred scene replacement, the frame loop switch, the
// view's resolution policy.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Drives the engine's director frame by frame and checks what a frame does, in which order, and
// when scenes enter, exit and die. A test builds scenes and nodes, attaches actions, timers or
// posted messages, then steps, and the callbacks write to a log or to local variables that show
// the order afterwards. The scene class here logs its own name on entering, leaving and
// destruction, so the log also shows when the last reference went. Its log pointer must be set
// before the scene is released, because the destructor writes through it.
class LoggingScene : public Scene {
public:
    // Autorelease hands the creation reference to the pool, so the scene dies at the next drain
    // unless something, such as the director running it, has retained it by then.
    static LoggingScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = new LoggingScene();
        s->init();
        s->setName(name);
        s->log_ = log;
        s->autorelease();
        return s;
    }
    ~LoggingScene() override { log_->push_back("destroy " + getName()); }
    // The base class is called first here and last in onExit, so both lines are logged between the
    // base's enter and exit work.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + getName());
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Scene::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

} // namespace

class DirectorTest : public EngineTest {
protected:
    Director* director = Director::getInstance();
    std::vector<std::string> log;  // outlives the scenes, which log until teardown
};

TEST_F(DirectorTest, ReplaceSceneIsDeferredToTheEndOfTheFrame) {
    LoggingScene* first = LoggingScene::create("first", &log);
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), first);
    LoggingScene* second = LoggingScene::create("second", &log);
    Node* node = Node::create();
    first->addChild(node);
    Scene* seenAfterReplace = nullptr;
    Scene* seenByTimer = nullptr;
    // The request comes from an action of the running scene itself, so an immediate switch would
    // exit that scene while its actions are still being stepped. The captured locals outlive the
    // call, since the step runs inside this test.
    node->runAction(CallFunc::create([&] {
        director->replaceScene(second);
        seenAfterReplace = director->getRunningScene();
        log.push_back("replace requested");
    }));
    // A delay of 0 makes the timer due in this same frame, after the action has asked for the
    // replacement, so it looks at the director between the request and the switch.
    node->scheduleOnce([&](float) { seenByTimer = director->getRunningScene(); }, 0, "timer");

    step(harness::kExactDt);
    EXPECT_EQ(seenAfterReplace, first);
    EXPECT_EQ(seenByTimer, first);  // timers run before the switch
    EXPECT_EQ(director->getRunningScene(), second);
    // Old scene: exit, then released (destroyed when the frame drains the pool).
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "replace requested", "exit first", "enter second",
                                             "destroy first"}));
}

TEST_F(DirectorTest, LastReplacementInAFrameWinsAndOthersAreReleased) {
    director->runWithScene(LoggingScene::create("first", &log));
    // No frame runs between the two requests, so "a" is displaced while still pending. It logs
    // neither an enter nor an exit, only its destruction.
    director->replaceScene(LoggingScene::create("a", &log));
    director->replaceScene(LoggingScene::create("b", &log));
    step(harness::kExactDt);
    EXPECT_EQ(director->getRunningScene()->getName(), "b");
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter b", "destroy first", "destroy a"}));
}

TEST_F(DirectorTest, FrameStepsRunInOrder) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    // The callback fires in the first frame and the one-second delay then holds the sequence, so a
    // single frame logs it once. The nullptr ends the variadic list.
    node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { log.push_back("2 action"); }), DelayTime::create(1), nullptr)));
    // The interval equals one step of 1/64 s, so the timer is due in the very first frame.
    node->schedule([&](float) { log.push_back("4 timer"); }, 1.0f / 64, "timer");
    // A local class can't reach the test's members, so it carries its own pointer to the log,
    // which must be set before the first update.
    struct Updater : Node {
        std::vector<std::string>* log;
        void update(float) override { log->push_back("3 update"); }
    };
    auto* updater = new Updater();
    updater->log = &log;
    scene->addChild(updater);
    // addChild holds its own reference, so this drops the one from new. The pointer stays usable
    // below because the scene keeps the node alive.
    updater->release();
    updater->scheduleUpdate();
    // The message runs before the other steps, so the replacement is requested at the earliest
    // point of the frame and the old scene must still last through the actions.
    input::postToEngineThread([&] {
        log.push_back("1 input");
        director->replaceScene(Scene::create());
    });
    // The pool holds the only reference to this object, so its destructor marks the moment the
    // pool drains.
    struct Watcher : Ref {
        std::vector<std::string>* log;
        ~Watcher() override { log->push_back("7 drain"); }
    };
    auto* watcher = new Watcher();
    watcher->log = &log;
    watcher->autorelease();
    Scene* before = scene;
    // This second action on the node runs after the one added first, which puts its line behind "2
    // action".
    node->runAction(CallFunc::create([&] {
        if (director->getRunningScene() == before) log.push_back("scene still old during actions");
    }));

    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"1 input", "2 action", "scene still old during actions", "3 update",
                                             "4 timer", "7 drain"}));
    EXPECT_NE(director->getRunningScene(), before);
}

TEST_F(DirectorTest, StoppedFrameLoopFreezesEverythingCountedInFrames) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {64, 0}));
    int hostMessages = 0;
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimationRunning());
    input::postToEngineThread([&] { ++hostMessages; });
    // A refused step returns false and its time is lost, not saved up: after the restart the node
    // stands at 64 * 1/64 = 1, not 2. The posted message, in contrast, stays queued and runs in
    // the first real frame.
    EXPECT_FALSE(director->step(harness::kExactDt));
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(hostMessages, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);

    director->startAnimation();
    EXPECT_TRUE(director->step(harness::kExactDt));
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    EXPECT_EQ(hostMessages, 1);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), harness::kExactDt);
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, ResolutionPolicies) {
    // Visible size and origin are in design units, with the 720x1280 design area centred in the
    // visible one. For the tall phone at fixed width the scale is 1080 / 720 = 1.5, the visible
    // height 2340 / 1.5 = 1560 and the origin (1280 - 1560) / 2 = -140.
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size visible;
        Vec2 origin;
    };
    // On the tablet more design height exists than fits, so the origin turns positive: (1280 -
    // 960) / 2 = 160. SHOW_ALL takes the smaller of the scales 1.5 and 2340 / 1280, so the whole
    // design area stays visible and the spare height lies outside it.
    const std::vector<Case> cases = {
        {"tall phone, fixed width", {1080, 2340}, ResolutionPolicy::FIXED_WIDTH, {720, 1560}, {0, -140}},
        {"exact 9:16, fixed width", {1080, 1920}, ResolutionPolicy::FIXED_WIDTH, {720, 1280}, {0, 0}},
        {"tablet, fixed width", {1536, 2048}, ResolutionPolicy::FIXED_WIDTH, {720, 960}, {0, 160}},
        {"wide, fixed height", {1440, 1280}, ResolutionPolicy::FIXED_HEIGHT, {1440, 1280}, {-360, 0}},
        {"show all letterboxes", {1080, 2340}, ResolutionPolicy::SHOW_ALL, {720, 1280}, {0, 0}},
    };
    GLView* view = GLView::createWithRect("Zumi Bramble", Rect(0, 0, 576, 1024));
    director->setOpenGLView(view);
    EXPECT_EQ(view->getFrameSize(), Size(576, 1024));
    for (const Case& c : cases) {
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_EQ(director->getVisibleSize(), c.visible) << c.name;
        EXPECT_EQ(director->getVisibleOrigin(), c.origin) << c.name;
        EXPECT_EQ(director->getWinSize(), Size(720, 1280)) << c.name;
    }

    // Window pixels (y down) to world points and back.
    view->setFrameSize(1080, 2340);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    // The bottom window edge maps to the visible origin. For the centre point below, y is (2340 -
    // 1170) / 1.5 - 140 = 640.
    EXPECT_EQ(view->framePointToWorld({0, 2340}), Vec2(0, -140));
    EXPECT_EQ(view->framePointToWorld({540, 1170}), Vec2(360, 640));
    EXPECT_EQ(view->worldToFramePoint({720, 1420}), Vec2(1080, 0));
}

TEST_F(DirectorTest, ResetDropsScenesSchedulesActionsAndListeners) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    node->scheduleUpdate();
    auto* l = EventListenerTouchOneByOne::create();
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    // No step follows, so this touch is still queued when reset runs and has to be discarded by
    // it.
    input::touchBegan({1, 1});
    director->setDisplayStats(true);
    director->setAnimationInterval(1.0 / 30);
    director->setOpenGLView(GLView::create("view"));

    // The scene, node and listener pointers aren't used after this call, since reset drops the
    // references that kept them alive.
    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(input::pendingCount(), 0u);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "engine");  // the default view again
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(DirectorTest, HostMessagesFromOtherThreadsRunOnTheNextFrameInOrder) {
    std::vector<int> order;
    std::thread host([&] {
        // The index is captured by value because the loop variable has moved on by the time the
        // message runs.
        for (int i = 0; i < 100; ++i) input::postToEngineThread([&order, i] { order.push_back(i); });
    });
    // Joining first means all 100 messages are posted before the check, so an empty list shows
    // that posting doesn't run them on the host thread. It also lets the vector be used without a
    // lock.
    host.join();
    EXPECT_TRUE(order.empty());
    step(harness::kExactDt);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST_F(DirectorTest, NegativeOrInvalidFrameTimeCountsAsZero) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {64, 0}));
    step(-1.0f);
    // A NaN added to an action's elapsed time would stay there for good, so the valid step below
    // also proves that neither bad value left a trace: the node moves exactly 64 * 1/64 = 1.
    step(std::nanf(""));
    EXPECT_EQ(node->getPositionX(), 0);
    step(harness::kExactDt);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
}
