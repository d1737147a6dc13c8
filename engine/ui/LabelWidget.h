#pragma once
// The base of the widgets that show text through an internal label (TrueType or
// system-font text, bitmap-font text): the label, the string, the size rule (the
// label's measured size unless the widget was given a fixed one) and the copy of the
// text properties in a clone. Per-letter colours live on the label
// (getVirtualRenderer()).

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class LabelWidget : public Widget {
public:
    ~LabelWidget() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    int getStringLength() const { return label_->getStringLength(); }

    Label* getVirtualRenderer() const { return label_; }
    std::vector<Node*> getRendererNodes() const override { return {label_}; }

protected:
    LabelWidget() = default;
    // Widget::init with the label this widget shows (retained; must not be null).
    bool initWithLabel(Label* label);
    Size getVirtualRendererSize() const override { return label_ ? label_->getContentSize() : Size(); }
    void onSizeChanged() override;
    // Subclasses call this first from their own copySpecialProperties.
    void copySpecialProperties(const Widget* source) override;

    Label* label_ = nullptr;  // retained
};

} // namespace ui
} // namespace engine
