#pragma once
// A progress bar widget.

#include "engine/ui/SpriteWidget.h"

namespace engine {
namespace ui {

// A bar that shows `percent` of its picture, from the left (or from the right).
class LoadingBar : public SpriteWidget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);
    static LoadingBar* create(const std::string& image, float percent) {
        return create(image, TextureResType::LOCAL, percent);
    }

    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Width of the part shown: content width times percent / 100.
    float getBarWidth() const { return getContentSize().width * percent_ / 100.f; }

    // Draws the shown part of the picture only (the bar has no renderer nodes).
    void drawOwn(Renderer& renderer, const Transform& nodeToWorld) override;

protected:
    LoadingBar() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

} // namespace ui
} // namespace engine
