/*
 * Gives each test a fresh desktop host within the engine's own set-up and tear-down, and turns
 * world points into pixels of the last frame. A test opens the target first, then renders, then
 * reads pixels, since the reading relies on the mapping of a rendered frame.
 */
#include "tests/desktop/DesktopTest.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <cstdlib>

void DesktopTest::SetUp() {
    EngineTest::SetUp();
    host = std::make_unique<engine::desktop::DesktopHost>();
}

void DesktopTest::TearDown() {
    // The host goes first, while the engine it was created on is still up.
    host.reset();
    EngineTest::TearDown();
}

std::string DesktopTest::fixtureRoot() const { return std::string(GAME_SOURCE_DIR) + "/Resources"; }

void DesktopTest::openTarget(int width, int height) {
    auto* view = engine::Director::getInstance()->getOpenGLView();
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    ASSERT_TRUE(host->openOffscreen(width, height));
}

void DesktopTest::render(engine::Node* root) {
    auto* director = engine::Director::getInstance();
    auto* scene = dynamic_cast<engine::Scene*>(root);
    // A plain node gets a scene of its own; a scene runs as it is.
    if (!scene) {
        scene = engine::Scene::create();
        scene->addChild(root);
    }
    director->runWithScene(scene);
    director->step(1.0f / 60.0f);
    host->renderFrame();
}

engine::Rgba DesktopTest::pixelAtWorld(const engine::Vec2& world) const {
    float px = 0, py = 0;
    host->renderer()->worldToPixel(world, px, py);
    // Floor picks the pixel containing the point: 10.7 reads 10, and -0.3 gives -1 instead of
    // slipping into pixel 0.
    return host->pixel(int(std::floor(px)), int(std::floor(py)));
}

bool near(const engine::Rgba& a, const engine::Rgb& e, int tolerance) {
    // The limit is inclusive, so 200 against 212 passes at tolerance 12 and 213 fails. Alpha is
    // not compared.
    return std::abs(int(a.r) - e.r) <= tolerance && std::abs(int(a.g) - e.g) <= tolerance &&
           std::abs(int(a.b) - e.b) <= tolerance;
}

::testing::AssertionResult colourNear(const engine::Rgba& a, const engine::Rgb& e, int tolerance) {
    if (near(a, e, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                                         << int(a.a) << ") is not near (" << int(e.r) << "," << int(e.g) << ","
                                         << int(e.b) << ")";
}
