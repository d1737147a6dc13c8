#include "engine/ui/LoadingBar.h"

#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    bar->init();
    bar->autorelease();
    return bar;
}

LoadingBar* LoadingBar::create(const std::string& image, TextureResType type, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(image, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    renderer_->retain();
    ignoreContentAdaptWithSize(true);
    return true;
}

LoadingBar::~LoadingBar() {
    if (renderer_) renderer_->release();
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    if (name.empty()) return;
    file_ = name;
    type_ = type;
    loadSpritePicture(renderer_, name, type);
    updateContentSizeFromRenderer();
}

void LoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

void LoadingBar::onSizeChanged() {
    if (renderer_) layoutRenderer(renderer_, renderer_->getContentSize());
}

void LoadingBar::drawOwn(Renderer& renderer, const Transform& nodeToWorld) {
    Texture2D* texture = renderer_->getTexture();
    if (!texture || percent_ <= 0) return;
    float f = percent_ / 100.f;
    // The texture rect has the drawn size; a rotated one runs along the texture's y
    // axis, so the cut moves the origin along y instead of x.
    Rect rect = renderer_->getTextureRect();
    float cutWidth = rect.size.width * f;
    float skipped = rect.size.width - cutWidth;
    Rect shown(rect.origin, Size(cutWidth, rect.size.height));
    if (direction_ == Direction::RIGHT) {
        if (renderer_->isTextureRectRotated())
            shown.origin.y += skipped;
        else
            shown.origin.x += skipped;
    }
    const Size& size = getContentSize();
    float quadX = direction_ == Direction::RIGHT ? size.width * (1 - f) : 0;
    Rect quad(quadX, 0, size.width * f, size.height);
    Rgba tint(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexture(nodeToWorld, *texture, shown, renderer_->isTextureRectRotated(), quad, tint,
                         renderer_->getBlendFunc());
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* source) {
    auto* bar = dynamic_cast<const LoadingBar*>(source);
    if (!bar) return;
    file_ = bar->file_;
    type_ = bar->type_;
    percent_ = bar->percent_;
    direction_ = bar->direction_;
    renderer_->copyPicture(*bar->renderer_);
}

} // namespace ui
} // namespace engine
