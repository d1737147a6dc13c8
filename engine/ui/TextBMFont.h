#pragma once
// Text in a bitmap font as a widget.

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A text widget over a bitmap-font label.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;
    ~TextBMFont() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return label_->getBMFontFilePath(); }
    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    int getStringLength() const { return label_->getStringLength(); }

    Label* getVirtualRenderer() const { return label_; }
    std::vector<Node*> getRendererNodes() const override { return {label_}; }

protected:
    TextBMFont() = default;
    Size getVirtualRendererSize() const override { return label_ ? label_->getContentSize() : Size(); }
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    Label* label_ = nullptr;  // retained
};

} // namespace ui
} // namespace engine
