#pragma once
// A progress bar widget.

#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A bar that shows `percent` of its picture, from the left (or from the right).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);
    static LoadingBar* create(const std::string& image, float percent) {
        return create(image, TextureResType::LOCAL, percent);
    }
    bool init() override;
    ~LoadingBar() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return file_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Width of the part shown: content width times percent / 100.
    float getBarWidth() const { return getContentSize().width * percent_ / 100.f; }

    Sprite* getVirtualRenderer() const { return renderer_; }
    // Draws the shown part of the picture only (the bar has no renderer nodes).
    void drawOwn(Renderer& renderer, const Transform& nodeToWorld) override;

protected:
    LoadingBar() = default;
    Size getVirtualRendererSize() const override { return renderer_ ? renderer_->getContentSize() : Size(); }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    Sprite* renderer_ = nullptr;  // retained
    std::string file_;
    TextureResType type_ = TextureResType::LOCAL;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

} // namespace ui
} // namespace engine
