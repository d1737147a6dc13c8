#pragma once
// A text widget over a TrueType (or system-font) label. Its content size is the
// label's measured size unless the widget was given a fixed size. The label is
// reachable through getVirtualRenderer() (per-letter colours live there).

#include "engine/ui/LabelWidget.h"

namespace engine {
namespace ui {

class Text : public LabelWidget {
public:
    static Text* create();
    // `fontName` is a font file (TrueType) or a system font name.
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Rgba& color) { label_->setTextColor(color); }
    const Rgba& getTextColor() const { return label_->getTextColor(); }
    // Fixed text area (0 = measured); the widget's size follows it.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment a) { label_->setHorizontalAlignment(a); }
    void setTextVerticalAlignment(TextVAlignment a) { label_->setVerticalAlignment(a); }
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    void enableOutline(const Rgba& color, int size) { label_->enableOutline(color, size); }
    void enableShadow(const Rgba& color, const Size& offset) { label_->enableShadow(color, offset); }

    // The measured size of the text itself.
    Size getAutoRenderSize() const { return label_->getContentSize(); }

protected:
    Text() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    std::string fontName_;
};

} // namespace ui
} // namespace engine
