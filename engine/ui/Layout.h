#pragma once
// A panel: a container widget with an optional backdrop (a solid colour or a picture).
// It does not take touches unless told to; a panel that takes touches swallows them,
// so a full-screen backdrop keeps taps away from what lies below it.

#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };

    static Layout* create();
    bool init() override;
    ~Layout() override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Rgb& color) { backColor_ = color; }
    const Rgb& getBackGroundColor() const { return backColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backOpacity_; }
    // An empty name removes the backdrop picture.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return imageFile_; }

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    void setLayoutType(Type type) { type_ = type; }
    Type getLayoutType() const { return type_; }

    std::vector<Node*> getRendererNodes() const override;
    // The backdrop colour (the backdrop picture is a renderer node).
    void drawOwn(Renderer& renderer, const Transform& nodeToWorld) override;

protected:
    Layout() = default;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Rgb backColor_ = Rgb::white();
    uint8_t backOpacity_ = 255;
    std::string imageFile_;
    TextureResType imageType_ = TextureResType::LOCAL;
    Sprite* image_ = nullptr;  // retained while set
    bool clipping_ = false;
    Type type_ = Type::ABSOLUTE;
};

} // namespace ui
} // namespace engine
