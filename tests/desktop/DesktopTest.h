#pragma once
// Fixture for the desktop backend: the engine reset as in every engine test, the game's
// Resources/ as resource root, the 720x1280 fixed-width design, and an offscreen
// software target (no display needed). Pixels are read back from the target.

#include "engine/base/Geometry.h"
#include "engine/desktop/DesktopHost.h"
#include "support/EngineTest.h"

#include <memory>

namespace engine {
class Node;
}

class DesktopTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string fixtureRoot() const override;

    // Opens the offscreen target (frame size = target size) with the design applied.
    void openTarget(int width = 720, int height = 1280);
    // Runs `root` as the scene, renders one frame.
    void render(engine::Node* root);
    // The pixel at a world point of the last frame.
    engine::Rgba pixelAtWorld(const engine::Vec2& world) const;
    engine::Rgba pixelAtWorld(float x, float y) const { return pixelAtWorld(engine::Vec2(x, y)); }

    std::unique_ptr<engine::desktop::DesktopHost> host;
};

// Colour comparisons with a tolerance per channel.
bool near(const engine::Rgba& actual, const engine::Rgb& expected, int tolerance = 12);
::testing::AssertionResult colourNear(const engine::Rgba& actual, const engine::Rgb& expected, int tolerance = 12);
