// Window events become engine input: the mouse as touches at the world points under
// the cursor, Escape/Backspace as the back key, focus as the background hooks.
#include "tests/desktop/DesktopTest.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <string>
#include <vector>

using engine::Vec2;

namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct Recorded {
    std::vector<std::string> phases;
    std::vector<Vec2> points;
};

} // namespace

class DesktopInputTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        openTarget(360, 800);  // 0.5 pixel per point; visible height 1600 from y = -160
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            log.phases.push_back("began");
            log.points.push_back(t->getLocation());
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            log.phases.push_back("moved");
            log.points.push_back(t->getLocation());
        };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            log.phases.push_back("ended");
            log.points.push_back(t->getLocation());
        };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { log.phases.push_back("cancelled"); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }

    engine::Scene* scene = nullptr;
    Recorded log;
};

TEST_F(DesktopInputTest, MouseDragArrivesAsTouchesAtWorldPoints) {
    host->handleEvent(mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: no touch
    host->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 90, 400));
    host->handleEvent(mouse(SDL_MOUSEMOTION, 180, 200));
    host->handleEvent(mouse(SDL_MOUSEBUTTONUP, 360, 0));
    host->handleEvent(mouse(SDL_MOUSEMOTION, 20, 20));  // released: nothing more
    engine::Director::getInstance()->step(1.0f / 60.0f);
    ASSERT_EQ(log.phases, (std::vector<std::string>{"began", "moved", "ended"}));
    // Pixel (x, y down) -> world: x / 0.5, and y measured up from the design's bottom,
    // which sits 160 points below the frame's bottom edge.
    EXPECT_TRUE(log.points[0].fuzzyEquals(Vec2(180, (800 - 400) / 0.5f - 160), 0.01f));
    EXPECT_TRUE(log.points[1].fuzzyEquals(Vec2(360, (800 - 200) / 0.5f - 160), 0.01f));
    EXPECT_TRUE(log.points[2].fuzzyEquals(Vec2(720, 1600 - 160), 0.01f));
}

TEST_F(DesktopInputTest, LosingFocusMidDragCancelsTheTouchAndStopsTheFrameLoop) {
    auto* director = engine::Director::getInstance();
    host->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    host->handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(director->isAnimationRunning());
    director->startAnimation();  // let the queued input through
    director->step(1.0f / 60.0f);
    director->stopAnimation();
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began", "cancelled"}));
    host->handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(director->isAnimationRunning());
}

TEST_F(DesktopInputTest, MinimiseAndRestoreRunTheLifecycleHooksOnce) {
    int background = 0, foreground = 0;
    host->setLifecycleHooks([&] { ++background; }, [&] { ++foreground; });
    host->handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    host->handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));  // still in the background
    host->handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    host->handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 1);
}

// Keys reach the engine's keyboard listeners as engine codes, queued like touches:
// Escape and Backspace are the back key; keys without an engine code are not delivered;
// a held key presses once however often it repeats.
TEST_F(DesktopInputTest, KeysArriveAsEngineKeyCodes) {
    using engine::KeyCode;
    std::vector<KeyCode> pressed, released;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, engine::Event*) { pressed.push_back(k); };
    keys->onKeyReleased = [&](KeyCode k, engine::Event*) { released.push_back(k); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    const struct {
        SDL_Keycode sdl;
        KeyCode code;
    } cases[] = {{SDLK_ESCAPE, KeyCode::BACK},    {SDLK_BACKSPACE, KeyCode::BACK},   {SDLK_LEFT, KeyCode::LEFT},
                 {SDLK_RIGHT, KeyCode::RIGHT},    {SDLK_UP, KeyCode::UP},            {SDLK_DOWN, KeyCode::DOWN},
                 {SDLK_PAGEUP, KeyCode::PAGE_UP}, {SDLK_PAGEDOWN, KeyCode::PAGE_DOWN}, {SDLK_RETURN, KeyCode::ENTER},
                 {SDLK_KP_ENTER, KeyCode::ENTER}, {SDLK_SPACE, KeyCode::SPACE},      {SDLK_MENU, KeyCode::MENU}};
    std::vector<KeyCode> expected;
    for (const auto& c : cases) {
        host->handleEvent(key(SDL_KEYDOWN, c.sdl));
        host->handleEvent(key(SDL_KEYUP, c.sdl));
        expected.push_back(c.code);
    }
    host->handleEvent(key(SDL_KEYUP, SDLK_a));  // no engine code
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_UP);
    host->handleEvent(repeat);
    repeat.key.repeat = 1;
    host->handleEvent(repeat);
    host->handleEvent(repeat);
    host->handleEvent(key(SDL_KEYUP, SDLK_UP));
    EXPECT_TRUE(released.empty());  // queued until the next frame
    engine::Director::getInstance()->step(1.0f / 60.0f);
    std::vector<KeyCode> expectedPressed = expected;
    expected.push_back(KeyCode::UP);
    expectedPressed.push_back(KeyCode::UP);
    EXPECT_EQ(released, expected);
    EXPECT_EQ(pressed, expectedPressed);
}
