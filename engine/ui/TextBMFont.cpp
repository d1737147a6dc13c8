#include "engine/ui/TextBMFont.h"

namespace engine {
namespace ui {

TextBMFont* TextBMFont::create() {
    auto* text = new TextBMFont();
    text->init();
    text->autorelease();
    return text;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    label_ = Label::create();
    label_->retain();
    ignoreContentAdaptWithSize(true);
    return true;
}

TextBMFont::~TextBMFont() {
    if (label_) label_->release();
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    label_->setBMFontFilePath(fntFile);
    updateContentSizeFromRenderer();
}

void TextBMFont::setString(const std::string& text) {
    label_->setString(text);
    updateContentSizeFromRenderer();
}

void TextBMFont::onSizeChanged() {
    if (label_) label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

Widget* TextBMFont::createCloneInstance() const { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(const Widget* source) {
    auto* text = dynamic_cast<const TextBMFont*>(source);
    if (text) label_->copyTextProperties(*text->label_);
}

} // namespace ui
} // namespace engine
