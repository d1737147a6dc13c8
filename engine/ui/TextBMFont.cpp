/*
 * Puts a bitmap-font label behind the common label widget; the font path is stored in the label,
 * not here, and setting it measures the widget again. The two-argument create sets the font before
 * the text.
 */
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

bool TextBMFont::init() { return initWithLabel(Label::create()); }

void TextBMFont::setFntFile(const std::string& fntFile) {
    label_->setBMFontFilePath(fntFile);
    updateContentSizeFromRenderer();
}

Widget* TextBMFont::createCloneInstance() const { return TextBMFont::create(); }

} // namespace ui
} // namespace engine
