/*
 * Builds picture widgets and their clones; loading and showing the picture is left to
 * SpriteWidget, and only the nine-slice settings are handled here.
 */
#include "engine/ui/ImageView.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    view->init();
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    ImageView* view = create();
    view->loadTexture(image, type);
    return view;
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* source) {
    // The base copies its part first; the nine-slice fields follow only if the source is an
    // ImageView.
    SpriteWidget::copySpecialProperties(source);
    auto* view = dynamic_cast<const ImageView*>(source);
    if (!view) return;
    scale9_ = view->scale9_;
    capInsets_ = view->capInsets_;
}

} // namespace ui
} // namespace engine
