#pragma once
// The base of the widgets that show one picture through an internal sprite (the image
// view, the loading bar): the sprite, the picture's name and source, the size rule and
// the copy of the picture in a clone.

#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class SpriteWidget : public Widget {
public:
    bool init() override;
    ~SpriteWidget() override;

    // An empty name keeps the picture; a missing one empties it (one log line).
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // The picture name last loaded, and where it came from.
    const std::string& getTextureFile() const { return file_; }
    TextureResType getResType() const { return type_; }

    Sprite* getVirtualRenderer() const { return renderer_; }

protected:
    SpriteWidget() = default;
    Size getVirtualRendererSize() const override { return renderer_ ? renderer_->getContentSize() : Size(); }
    void onSizeChanged() override;
    // Subclasses call this first from their own copySpecialProperties.
    void copySpecialProperties(const Widget* source) override;

private:
    Sprite* renderer_ = nullptr;  // retained
    std::string file_;
    TextureResType type_ = TextureResType::LOCAL;
};

} // namespace ui
} // namespace engine
