#pragma once
// A picture widget: an image file or a sprite frame. It takes the picture's size
// unless given a fixed size (then the picture stretches to it).

#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~ImageView() override;

    // An empty name keeps the picture; a missing one empties it (one log line).
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // The picture name last loaded, and where it came from.
    const std::string& getTextureFile() const { return file_; }
    TextureResType getResType() const { return type_; }

    // Nine-slice stretching, kept for the desktop renderer.
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }

    Sprite* getVirtualRenderer() const { return renderer_; }
    std::vector<Node*> getRendererNodes() const override { return {renderer_}; }

protected:
    ImageView() = default;
    Size getVirtualRendererSize() const override { return renderer_ ? renderer_->getContentSize() : Size(); }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    Sprite* renderer_ = nullptr;  // retained
    std::string file_;
    TextureResType type_ = TextureResType::LOCAL;
    bool scale9_ = false;
    Rect capInsets_;
};

} // namespace ui
} // namespace engine
