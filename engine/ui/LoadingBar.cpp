/*
 * Draws a horizontal bar by cutting the sprite's texture rect and the target quad by the same
 * fraction, so the picture is cropped, not squeezed. setPercent and the direction only store
 * values; drawOwn reads them on each draw, so a change needs no layout step. The internal sprite
 * supplies texture, rect and blend mode but is not drawn itself.
 */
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

void LoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

void LoadingBar::drawOwn(Renderer& renderer, const Transform& nodeToWorld) {
    Sprite* picture = getVirtualRenderer();
    Texture2D* texture = picture->getTexture();
    if (!texture || percent_ <= 0) return;
    float f = percent_ / 100.f;
    // The texture rect has the drawn size; a rotated one runs along the texture's y
    // axis, so the cut moves the origin along y instead of x.
    Rect rect = picture->getTextureRect();
    // At 25 percent a 200 wide rect gives a cut of 50 and 150 skipped. With RIGHT and a content
    // width of 400, the quad starts at 300 and is 100 wide.
    float cutWidth = rect.size.width * f;
    float skipped = rect.size.width - cutWidth;
    Rect shown(rect.origin, Size(cutWidth, rect.size.height));
    if (direction_ == Direction::RIGHT) {
        if (picture->isTextureRectRotated())
            shown.origin.y += skipped;
        else
            shown.origin.x += skipped;
    }
    const Size& size = getContentSize();
    float quadX = direction_ == Direction::RIGHT ? size.width * (1 - f) : 0;
    Rect quad(quadX, 0, size.width * f, size.height);
    Rgba tint(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawTexture(nodeToWorld, *texture, shown, picture->isTextureRectRotated(), quad, tint,
                         picture->getBlendFunc());
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* source) {
    SpriteWidget::copySpecialProperties(source);
    auto* bar = dynamic_cast<const LoadingBar*>(source);
    if (!bar) return;
    // Copied directly, since setPercent already clamped the source's value.
    percent_ = bar->percent_;
    direction_ = bar->direction_;
}

} // namespace ui
} // namespace engine
