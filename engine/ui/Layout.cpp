/*
 * Draws a panel's backdrop in two ways: drawOwn paints the colour directly, while the picture is a
 * retained sprite handed out through getRendererNodes. The sprite exists only while a picture is
 * set, and each size change stretches it again to fill the panel.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Renderer.h"

namespace engine {
namespace ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    layout->init();
    layout->autorelease();
    return layout;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // Panels are placed by their corner, as layout editors place them.
    setAnchorPoint(Vec2());
    // The panel's size is the one it is given, not one measured from its backdrop.
    ignoreContentAdaptWithSize(false);
    return true;
}

Layout::~Layout() {
    if (image_) image_->release();
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    imageFile_ = name;
    imageType_ = type;
    if (name.empty()) {
        if (image_) image_->release();
        image_ = nullptr;
        return;
    }
    if (!image_) {
        image_ = Sprite::create();
        image_->retain();
    }
    loadSpritePicture(image_, name, type);
    // A new picture may have other dimensions, so the scale is worked out again although the
    // panel's size is unchanged.
    onSizeChanged();
}

void Layout::onSizeChanged() {
    if (image_) {
        // The backdrop picture fills the panel.
        const Size& size = getContentSize();
        const Size& picture = image_->getContentSize();
        image_->setPosition(size.width / 2, size.height / 2);
        // A 100 by 50 picture in a 400 by 300 panel is scaled by 4 and 6, so its proportions are
        // not kept. An empty picture is skipped to avoid dividing by zero.
        if (picture.width > 0 && picture.height > 0)
            image_->setScale(size.width / picture.width, size.height / picture.height);
    }
}

std::vector<Node*> Layout::getRendererNodes() const {
    if (image_) return {image_};
    return {};
}

void Layout::drawOwn(Renderer& renderer, const Transform& nodeToWorld) {
    if (colorType_ != BackGroundColorType::NONE) {
        Rgb c = backColor_;
        Rgb tint = getDisplayedColor();
        // Each channel is scaled by the tint out of 255, rounding down: 200 under a tint of 128
        // gives 100. The colour is not multiplied by its alpha, hence the blend mode below.
        Rgba color(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255),
                   uint8_t(backOpacity_ * getDisplayedOpacity() / 255));
        renderer.drawSolidRect(nodeToWorld, Rect(Vec2(), getContentSize()), color, BlendFunc::alphaNonPremultiplied());
    }
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* source) {
    auto* layout = dynamic_cast<const Layout*>(source);
    if (!layout) return;
    colorType_ = layout->colorType_;
    backColor_ = layout->backColor_;
    backOpacity_ = layout->backOpacity_;
    clipping_ = layout->clipping_;
    type_ = layout->type_;
    if (layout->image_) {
        // This call creates the sprite and records the name and type; copyPicture then needs
        // image_ to exist.
        setBackGroundImage(layout->imageFile_, layout->imageType_);
        image_->copyPicture(*layout->image_);
    }
}

} // namespace ui
} // namespace engine
