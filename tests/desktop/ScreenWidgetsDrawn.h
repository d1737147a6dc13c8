#pragma once
// Checks that a named widget of a screen is drawn where the node tree puts it: points
// across the widget's box are compared between a frame with the widget shown and one
// with it hidden. A widget that draws nothing there (a missing picture, a wrong place,
// covered by something drawn above it) changes no point.

#include "engine/base/Geometry.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace screen_shots {

// The world rectangle of the node's content box.
inline engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace({0, 0});
    const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Colours at a 9x9 grid of points inside the box.
inline std::vector<engine::Rgba> sample(engine::desktop::DesktopHost& host, const engine::Rect& box) {
    std::vector<engine::Rgba> colours;
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            float px = 0, py = 0;
            host.renderer()->worldToPixel({box.origin.x + box.size.width * i / 10.0f, box.origin.y + box.size.height * j / 10.0f},
                                          px, py);
            colours.push_back(host.pixel(int(std::floor(px)), int(std::floor(py))));
        }
    }
    return colours;
}

// How many of the grid points change when the node is hidden (the frame is drawn again
// twice; nothing else moves between the two because no time passes).
inline int pointsDrawnBy(engine::desktop::DesktopHost& host, engine::Node* node) {
    const engine::Rect box = worldBox(node);
    host.renderFrame();
    const std::vector<engine::Rgba> shown = sample(host, box);
    node->setVisible(false);
    host.renderFrame();
    const std::vector<engine::Rgba> hidden = sample(host, box);
    node->setVisible(true);
    host.renderFrame();
    int changed = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int d = std::abs(int(shown[i].r) - hidden[i].r) + std::abs(int(shown[i].g) - hidden[i].g) +
                      std::abs(int(shown[i].b) - hidden[i].b);
        changed += d > 24;
    }
    return changed;
}

// The box lies inside the visible design area (720 wide, at least 1280 tall).
inline ::testing::AssertionResult onScreen(const engine::Rect& box, float visibleHeight) {
    if (box.origin.x >= 0 && box.origin.y >= 0 && box.origin.x + box.size.width <= 720 &&
        box.origin.y + box.size.height <= visibleHeight && box.size.width > 0 && box.size.height > 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box (" << box.origin.x << "," << box.origin.y << " " << box.size.width
                                         << "x" << box.size.height << ") is not on the screen";
}

// The node at `path` below `root`, a test failure where there is none.
inline engine::Node* nodeUnder(engine::Node* root, const std::string& path) {
    engine::Node* node = root ? root->getChildByPath(path) : nullptr;
    EXPECT_NE(node, nullptr) << path;
    return node;
}

// The node is there, its box lies on the screen and hiding it changes the frame there.
inline void expectDrawnWhereItStands(engine::desktop::DesktopHost& host, engine::Node* node, float visibleHeight) {
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(onScreen(worldBox(node), visibleHeight));
    EXPECT_GE(pointsDrawnBy(host, node), 4) << "draws where it stands";
}

} // namespace screen_shots
