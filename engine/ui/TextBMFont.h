#pragma once
// Text in a bitmap font as a widget.

#include "engine/ui/LabelWidget.h"

namespace engine {
namespace ui {

// A text widget over a bitmap-font label.
class TextBMFont : public LabelWidget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return label_->getBMFontFilePath(); }

protected:
    TextBMFont() = default;
    Widget* createCloneInstance() const override;
};

} // namespace ui
} // namespace engine
