#pragma once
// A picture widget: an image file or a sprite frame. It takes the picture's size
// unless given a fixed size (then the picture stretches to it).

#include "engine/ui/SpriteWidget.h"

namespace engine {
namespace ui {

class ImageView : public SpriteWidget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);

    // Nine-slice stretching, kept for the desktop renderer.
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }

    std::vector<Node*> getRendererNodes() const override { return {getVirtualRenderer()}; }

protected:
    ImageView() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    bool scale9_ = false;
    Rect capInsets_;
};

} // namespace ui
} // namespace engine
