/*
 * Keeps a label's font, text and content size in step. Setters that can change the measured size
 * store their value and then run updateContent, which picks the measuring routine by kind_ and
 * records the result. The text is held twice: text_ goes to the TrueType measurer, while
 * codePoints_ serves bitmap measuring and letter lookup. Letter colours are keyed by index apart
 * from the text.
 */
#include "engine/render/Label.h"

#include "engine/render/TTFFont.h"

namespace engine {

Label* Label::create() {
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = create();
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    // Set before setTTF, whose layout already applies the dimensions. With an empty text the
    // setString below can return early, so that layout may be the last one.
    label->dimensions_ = dimensions;
    label->setTTF(fontFile, fontSize);
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign) {
    Label* label = create();
    label->hAlign_ = hAlign;
    label->setBMFontFilePath(fntFile);
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    Label* label = create();
    // Plain field writes do no layout, so laidOut_ is still false and setString measures even an
    // empty text.
    label->kind_ = FontKind::SYSTEM;
    label->systemFontName_ = fontName;
    label->fontSize_ = fontSize;
    label->setString(text);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Label::setString(const std::string& text) {
    // The same text laid out in the same font gives the same size: nothing to redo
    // (unless the size was changed by hand since, which a new layout puts back).
    if (laidOut_ && text == text_ && getContentSize() == laidOutSize_) return;
    text_ = text;
    codePoints_ = utf8ToUtf32(text);
    updateContent();
}

void Label::setTTF(const std::string& fontFile, float fontSize) {
    kind_ = FontKind::TTF;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    bmFont_.reset();
    fntFile_.clear();
    updateContent();
}

// Also switches a bitmap or system label to TrueType, at the size it last stored.
void Label::setFontFile(const std::string& fontFile) { setTTF(fontFile, fontSize_); }

void Label::setFontSize(float size) {
    // A bitmap label stores the size without being measured by it; it counts once the label
    // switches to a TrueType or system font.
    fontSize_ = size;
    updateContent();
}

void Label::setSystemFontName(const std::string& name) {
    kind_ = FontKind::SYSTEM;
    systemFontName_ = name;
    updateContent();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    kind_ = FontKind::BMFONT;
    fntFile_ = fntFile;
    // A null font is kept with kind_ already changed, so the label does not fall back to its
    // former font.
    bmFont_ = BMFont::get(fntFile);
    updateContent();
    return bmFont_ != nullptr;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    updateContent();
}

float Label::getLineHeight() const {
    if (kind_ == FontKind::BMFONT) return bmFont_ ? float(bmFont_->getLineHeight()) : 0.f;
    ttf::Metrics m;
    // System labels use the fallback font here as in updateContent, so line height and content
    // size agree.
    const std::string& file = kind_ == FontKind::TTF ? fontFile_ : ttf::getFallbackFont();
    return ttf::metrics(file, fontSize_, m) ? float(m.lineSkip) : 0.f;
}

void Label::updateContent() {
    Size size;
    switch (kind_) {
    case FontKind::BMFONT:
        if (bmFont_) size = bmFont_->measure(codePoints_);
        break;
    case FontKind::TTF:
        ttf::measure(fontFile_, fontSize_, text_, size);
        break;
    case FontKind::SYSTEM:
        ttf::measure(ttf::getFallbackFont(), fontSize_, text_, size);
        break;
    }
    // Each axis is replaced on its own: dimensions 200 by 0 over a measured 120 by 30 give 200 by
    // 30.
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
    laidOut_ = true;
    // Lets setString notice a content size changed from outside.
    laidOutSize_ = size;
}

bool Label::hasLetter(int index) const {
    if (index < 0 || index >= getStringLength()) return false;
    char32_t c = codePoints_[static_cast<size_t>(index)];
    // The last two are the ideographic space and the no-break space.
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0) return false;
    if (kind_ == FontKind::BMFONT) return bmFont_ && bmFont_->glyph(c) != nullptr;
    return true;
}

bool Label::setLetterColor(int index, const Rgb& color) {
    if (!hasLetter(index)) return false;
    letterColors_[index] = color;
    return true;
}

Rgb Label::getLetterColor(int index) const {
    // The index is not checked: one past the end gives the text colour, or a colour kept from a
    // longer text.
    auto it = letterColors_.find(index);
    return it == letterColors_.end() ? textColor_.rgb() : it->second;
}

void Label::copyTextProperties(const Label& other) {
    kind_ = other.kind_;
    text_ = other.text_;
    codePoints_ = other.codePoints_;
    fontFile_ = other.fontFile_;
    systemFontName_ = other.systemFontName_;
    fontSize_ = other.fontSize_;
    fntFile_ = other.fntFile_;
    bmFont_ = other.bmFont_;
    textColor_ = other.textColor_;
    dimensions_ = other.dimensions_;
    hAlign_ = other.hAlign_;
    vAlign_ = other.vAlign_;
    outlineColor_ = other.outlineColor_;
    outlineSize_ = other.outlineSize_;
    shadowColor_ = other.shadowColor_;
    shadowOffset_ = other.shadowOffset_;
    shadow_ = other.shadow_;
    letterColors_ = other.letterColors_;
    // Measures afresh instead of copying the other label's content size, so a size set there by
    // hand is not taken over.
    updateContent();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    // Built directly because Label::create would return a plain Label.
    auto* label = new LabelBMFont();
    label->init();
    label->setBMFontFilePath(fntFile);
    label->setString(text);
    label->autorelease();
    return label;
}

} // namespace engine
