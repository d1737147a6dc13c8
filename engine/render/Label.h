#pragma once
// A line (or lines) of text in a TrueType font or an AngelCode bitmap font.
//
// The content size comes from the font's real metrics: SDL_ttf for TrueType (the
// fallback font when the file is missing), the glyph advances and line height for a
// bitmap font (0 by 0 when that font is missing). Dimensions, when set, replace the
// measured width and/or height. Text is not wrapped: lines break at '\n' only.
//
// Letters are the characters of the text by index (code points, from 0). Spaces, tabs
// and line breaks - and in a bitmap font characters without a glyph - are no letters:
// colouring them is refused. Letter colours belong to the index and survive setString,
// so a label coloured once keeps its colours when only its text is refreshed.

#include "engine/render/BMFont.h"
#include "engine/scene/Node.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    enum class FontKind { TTF, BMFONT, SYSTEM };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // A missing or malformed .fnt gives a label without glyphs (size 0 by 0), one log line.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT);
    // A named system font: measured with the fallback TrueType font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);

    bool init() override;

    FontKind getFontKind() const { return kind_; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of characters (code points).
    int getStringLength() const { return static_cast<int>(codePoints_.size()); }

    // TrueType / system font.
    void setTTF(const std::string& fontFile, float fontSize);
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return systemFontName_; }

    // Bitmap font. False when the font cannot be loaded (the label then has no glyphs).
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return fntFile_; }
    std::shared_ptr<const BMFont> getBMFont() const { return bmFont_; }

    void setTextColor(const Rgba& color) { textColor_ = color; }
    const Rgba& getTextColor() const { return textColor_; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a) { hAlign_ = a; }
    void setVerticalAlignment(TextVAlignment a) { vAlign_ = a; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Outline and shadow are kept for the desktop renderer.
    void enableOutline(const Rgba& color, int size) { outlineColor_ = color, outlineSize_ = size; }
    int getOutlineSize() const { return outlineSize_; }
    const Rgba& getOutlineColor() const { return outlineColor_; }
    void enableShadow(const Rgba& color, const Size& offset) { shadowColor_ = color, shadowOffset_ = offset, shadow_ = true; }
    bool isShadowEnabled() const { return shadow_; }
    void disableEffects() { outlineSize_ = 0, shadow_ = false; }

    // Whether the character at the index is a letter (see above).
    bool hasLetter(int index) const;
    // Colours one letter; false (nothing changes) when there is no letter at the index.
    bool setLetterColor(int index, const Rgb& color);
    // The letter's own colour, else the text colour.
    Rgb getLetterColor(int index) const;
    void clearLetterColors() { letterColors_.clear(); }
    const std::map<int, Rgb>& getLetterColors() const { return letterColors_; }

    // Takes over another label's font, text, colours, letter colours and layout (for copies).
    void copyTextProperties(const Label& other);

    // Height of one line in this font (0 when nothing can be measured).
    float getLineHeight() const;

protected:
    Label() = default;
    void updateContent();

private:
    FontKind kind_ = FontKind::TTF;
    std::string text_;
    std::u32string codePoints_;
    std::string fontFile_;
    std::string systemFontName_;
    float fontSize_ = 12;
    std::string fntFile_;
    std::shared_ptr<const BMFont> bmFont_;
    Rgba textColor_ = Rgba(255, 255, 255, 255);
    Size dimensions_;
    bool laidOut_ = false;  // updateContent has run; laidOutSize_ is what it gave
    Size laidOutSize_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Rgba outlineColor_;
    int outlineSize_ = 0;
    Rgba shadowColor_;
    Size shadowOffset_;
    bool shadow_ = false;
    std::map<int, Rgb> letterColors_;
};

// The bitmap-font label under its own name.
class LabelBMFont : public Label {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);

protected:
    LabelBMFont() = default;
};

} // namespace engine
