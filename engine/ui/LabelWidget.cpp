/*
 * Holds one retained label for its subclasses, keeps it centred and measures the widget again when
 * the string changes. initWithLabel must succeed before setString, which uses the label unchecked.
 */
#include "engine/ui/LabelWidget.h"

namespace engine {
namespace ui {

bool LabelWidget::initWithLabel(Label* label) {
    if (!label || !Widget::init()) return false;
    label_ = label;
    label_->retain();
    ignoreContentAdaptWithSize(true);
    return true;
}

LabelWidget::~LabelWidget() {
    if (label_) label_->release();
}

void LabelWidget::setString(const std::string& text) {
    label_->setString(text);
    updateContentSizeFromRenderer();
}

void LabelWidget::onSizeChanged() {
    // The label may still be missing if the size changes during Widget::init.
    if (label_) label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void LabelWidget::copySpecialProperties(const Widget* source) {
    auto* widget = dynamic_cast<const LabelWidget*>(source);
    if (widget) label_->copyTextProperties(*widget->label_);
}

} // namespace ui
} // namespace engine
