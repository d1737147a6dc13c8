/*
 * Keeps one sprite outside the child list and ties the widget's size to it: loading a picture
 * updates the content size, which in turn places and scales the sprite.
 */
#include "engine/ui/SpriteWidget.h"

namespace engine {
namespace ui {

bool SpriteWidget::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    renderer_->retain();
    ignoreContentAdaptWithSize(true);
    return true;
}

SpriteWidget::~SpriteWidget() {
    if (renderer_) renderer_->release();
}

void SpriteWidget::loadTexture(const std::string& name, TextureResType type) {
    if (name.empty()) return;
    file_ = name;
    type_ = type;
    loadSpritePicture(renderer_, name, type);
    updateContentSizeFromRenderer();
}

void SpriteWidget::onSizeChanged() {
    if (renderer_) layoutRenderer(renderer_, renderer_->getContentSize());
}

void SpriteWidget::copySpecialProperties(const Widget* source) {
    auto* widget = dynamic_cast<const SpriteWidget*>(source);
    if (!widget) return;
    file_ = widget->file_;
    type_ = widget->type_;
    // No resize here: Widget::copyProperties updates the content size once this hook has returned.
    renderer_->copyPicture(*widget->renderer_);
}

} // namespace ui
} // namespace engine
