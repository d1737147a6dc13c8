// The window path, through SDL's invisible "offscreen" video driver (asked for by name,
// as a machine without a display offers it on its own): the frame size follows a
// resized window, drawing and mouse input agree on where world points are, and with no
// display asked for a window is refused rather than run unseen.
#include "tests/desktop/DesktopTest.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

using engine::Rgba;
using engine::Vec2;

namespace {

SDL_Event windowEvent(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

SDL_Event click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

} // namespace

class DesktopWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL's software renderer for the window and its framebuffer: the GPU drivers it
        // would probe otherwise keep memory of their own past the end of the test.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    }
    void TearDown() override {
        host->close();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        DesktopTest::TearDown();
    }
    // The pixel of the window's last frame (x right, y down), read from a screenshot.
    Rgba windowPixel(int x, int y) {
        if (shot.width == 0) {
            const std::string path = writableDir() + "window.png";
            EXPECT_TRUE(host->screenshot(path));
            EXPECT_TRUE(shot.initWithFile(path));
        }
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return Rgba(0, 0, 0, 0);
        const uint8_t* p = &shot.rgba[(std::size_t(y) * shot.width + x) * 4];
        return Rgba(p[0], p[1], p[2], p[3]);
    }
    engine::Image shot;
};

TEST_F(DesktopWindowTest, ResizedWindowKeepsDrawingAndTouchesOnTheSameWorldPoints) {
    ASSERT_TRUE(host->openWindow("test", 450, 800));
    auto* view = engine::Director::getInstance()->getOpenGLView();
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 450);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, 1280);

    // Wider than the design's shape: fixed width gives 1.25 pixels per point and shows
    // the middle 640 points of the design's height (from y = 320).
    ASSERT_NE(host->window(), nullptr);
    SDL_SetWindowSize(host->window(), 900, 800);
    host->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 900, 800));
    ASSERT_EQ(host->targetWidth(), 900);
    EXPECT_FLOAT_EQ(view->getFrameSize().width, 900);
    EXPECT_FLOAT_EQ(view->getVisibleSize().height, 640);
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, 320);

    auto* scene = engine::Scene::create();
    auto* mark = engine::DrawNode::create();
    mark->drawSolidRect(Vec2(100, 900), Vec2(140, 940), Rgba(255, 0, 0, 255));
    scene->addChild(mark);
    std::vector<Vec2> touches;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        touches.push_back(t->getLocation());
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(1.0f / 60.0f);
    host->renderFrame();

    // World (120, 920) lies at pixel (150, 800 - (920 - 320) * 1.25) = (150, 50).
    EXPECT_TRUE(colourNear(windowPixel(150, 50), engine::Rgb(255, 0, 0)));
    EXPECT_TRUE(colourNear(windowPixel(150, 90), engine::Rgb(0, 0, 0)));
    host->handleEvent(click(SDL_MOUSEBUTTONDOWN, 150, 50));
    engine::Director::getInstance()->step(1.0f / 60.0f);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_TRUE(touches[0].fuzzyEquals(Vec2(120, 920), 0.01f));
}

TEST_F(DesktopWindowTest, NoDisplayRefusesTheWindow) {
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    EXPECT_FALSE(host->openWindow("test", 450, 800));
    EXPECT_FALSE(host->isOpen());
}
