#pragma once
// Shared fixture of the render and widget tests: the engine harness plus empty render
// caches and a log sink that keeps every line, and a renderer that records calls.

#include "engine/base/Log.h"
#include "engine/scene/Renderer.h"
#include "support/EngineTest.h"
#include "support/VisualReaders.h"

#include <string>
#include <vector>

class VisualTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        visual::resetVisualState();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        visual::resetVisualState();
        EngineTest::TearDown();
    }
    // Lines logged since the start of the test that contain `part`.
    int logsContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    static std::string fixture(const std::string& name) { return "engine/render/" + name; }

    std::vector<std::string> logLines;
};

// Writes one line per drawing call.
class RecordingRenderer : public engine::Renderer {
public:
    struct TextureDraw {
        const engine::Texture2D* texture;
        engine::Rect textureRect;
        bool rotated;
        engine::Rect quad;
        engine::Rgba tint;
    };

    void drawSolidRect(const engine::Transform&, const engine::Rect& rect, const engine::Rgba&,
                       const engine::BlendFunc&) override {
        calls.push_back("rect " + std::to_string(int(rect.size.width)) + "x" + std::to_string(int(rect.size.height)));
    }
    void drawTexture(const engine::Transform&, const engine::Texture2D& texture, const engine::Rect& textureRect,
                     bool rotated, const engine::Rect& quad, const engine::Rgba& tint,
                     const engine::BlendFunc&) override {
        textures.push_back(TextureDraw{&texture, textureRect, rotated, quad, tint});
        calls.push_back("texture");
    }
    void beginClipMask(bool inverted, float) override { calls.push_back(inverted ? "mask inverted" : "mask"); }
    void beginClippedContent() override { calls.push_back("content"); }
    void endClip() override { calls.push_back("end clip"); }

    std::vector<std::string> calls;
    std::vector<TextureDraw> textures;
};
