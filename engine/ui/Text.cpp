/*
 * Forwards text settings to the label and, after a change of font, size or area, measures the
 * widget again. A font name goes to the label either as a font file or as a system font, depending
 * on looksLikeFontFile.
 */
#include "engine/ui/Text.h"

#include "engine/services/FileUtils.h"

namespace engine {
namespace ui {
namespace {

bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&](const std::string& suffix) {
        // The length check comes first because the unsigned subtraction would wrap for a name
        // shorter than the suffix.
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
    // Set before the font name, because setFontName passes the label's current size on when it
    // loads a font file.
    widget->label_->setFontSize(fontSize);
    widget->setFontName(fontName);
    widget->setString(text);
    return widget;
}

bool Text::init() { return initWithLabel(Label::createWithSystemFont("", "", 10)); }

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

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* source) {
    LabelWidget::copySpecialProperties(source);
    auto* text = dynamic_cast<const Text*>(source);
    // Only the name as given is kept in this class, so it is all that is left to copy here.
    if (text) fontName_ = text->fontName_;
}

} // namespace ui
} // namespace engine
