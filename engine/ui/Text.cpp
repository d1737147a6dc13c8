#include "engine/ui/Text.h"

#include "engine/services/FileUtils.h"

namespace engine {
namespace ui {
namespace {

bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&](const std::string& suffix) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".ttf") || endsWith(".TTF") || endsWith(".otf") || FileUtils::getInstance()->isFileExist(name);
}

} // namespace

Text* Text::create() {
    auto* text = new Text();
    text->init();
    text->autorelease();
    return text;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    widget->label_->setFontSize(fontSize);
    widget->setFontName(fontName);
    widget->setString(text);
    return widget;
}

bool Text::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithSystemFont("", "", 10);
    label_->retain();
    ignoreContentAdaptWithSize(true);
    return true;
}

Text::~Text() {
    if (label_) label_->release();
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    updateContentSizeFromRenderer();
}

void Text::setFontName(const std::string& name) {
    fontName_ = name;
    if (looksLikeFontFile(name))
        label_->setTTF(name, label_->getFontSize());
    else
        label_->setSystemFontName(name);
    updateContentSizeFromRenderer();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    updateContentSizeFromRenderer();
}

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    updateContentSizeFromRenderer();
}

void Text::onSizeChanged() {
    if (label_) label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* source) {
    auto* text = dynamic_cast<const Text*>(source);
    if (!text) return;
    fontName_ = text->fontName_;
    label_->copyTextProperties(*text->label_);
}

} // namespace ui
} // namespace engine
