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

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    renderer_->retain();
    ignoreContentAdaptWithSize(true);
    return true;
}

ImageView::~ImageView() {
    if (renderer_) renderer_->release();
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    if (name.empty()) return;
    file_ = name;
    type_ = type;
    loadSpritePicture(renderer_, name, type);
    updateContentSizeFromRenderer();
}

void ImageView::onSizeChanged() {
    if (renderer_) layoutRenderer(renderer_, renderer_->getContentSize());
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* source) {
    auto* view = dynamic_cast<const ImageView*>(source);
    if (!view) return;
    file_ = view->file_;
    type_ = view->type_;
    scale9_ = view->scale9_;
    capInsets_ = view->capInsets_;
    renderer_->copyPicture(*view->renderer_);
}

} // namespace ui
} // namespace engine
