// Labels: TrueType metrics from the real font, bitmap fonts, per-letter colours.

#include "VisualFixture.h"

#include "engine/render/BMFont.h"
#include "engine/render/Label.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <cmath>

using namespace engine;

namespace {

// Measures labels and text widgets and compares the sizes with each other or with sums worked out
// from the font data. TrueType text is checked mainly by ratios between labels, since its metrics
// come from a real font file, while bitmap fonts are checked to the exact unit from small font
// descriptions. Damaged or missing fonts must still give a usable label, and the captured log
// lines show how often the problem was reported. Those lines build up during a test, so a check on
// their exact number needs them cleared or filtered first.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public VisualTest {};

TEST_F(LabelTest, TrueTypeSizeComesFromTheFontAndGrowsWithTheText) {
    Label* one = Label::createWithTTF("1", kDejaVu, 32);
    Label* three = Label::createWithTTF("111", kDejaVu, 32);
    Label* wide = Label::createWithTTF("WWW", kDejaVu, 32);
    Label* big = Label::createWithTTF("111", kDejaVu, 64);
    Label* twoLines = Label::createWithTTF("111\n1", kDejaVu, 32);

    EXPECT_GT(one->getContentSize().width, 0);
    EXPECT_GT(one->getContentSize().height, 20);  // about one em high
    EXPECT_LT(one->getContentSize().height, 50);
    // Three equal digits would be 3 times as wide and a doubled font size 2 times; the bounds of
    // 2.5 and 1.8 leave slack for rounding in the metrics.
    EXPECT_GT(three->getContentSize().width, 2.5f * one->getContentSize().width);
    EXPECT_GT(wide->getContentSize().width, three->getContentSize().width);  // a proportional font
    EXPECT_GT(big->getContentSize().width, 1.8f * three->getContentSize().width);
    // The width is that of the widest line, so the short second line adds height only.
    EXPECT_EQ(twoLines->getContentSize().width, three->getContentSize().width);
    EXPECT_GT(twoLines->getContentSize().height, 1.8f * three->getContentSize().height);

    // An empty text has no height either, not even that of one line. Each setter below lays the
    // label out again at once, so its size can be compared directly with a label created in that
    // state.
    Label* changing = Label::createWithTTF("", kDejaVu, 32);
    EXPECT_EQ(changing->getContentSize(), Size());
    changing->setString("111");
    EXPECT_EQ(changing->getContentSize(), three->getContentSize());
    changing->setFontSize(64);
    EXPECT_EQ(changing->getContentSize(), big->getContentSize());
    // The same text again keeps the layout, and puts back a size changed by hand.
    changing->setString("111");
    EXPECT_EQ(changing->getContentSize(), big->getContentSize());
    changing->setContentSize(Size(5, 5));
    changing->setString("111");
    EXPECT_EQ(changing->getContentSize(), big->getContentSize());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LabelTest, GameFontsFromTheResourcesMeasure) {
    // The root must be set before the labels are created, because the relative font names below
    // are looked up under it.
    FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    ui::Text* text = ui::Text::create("Level 12", "fonts/arial.ttf", 32);
    EXPECT_GT(text->getContentSize().width, 60);
    EXPECT_EQ(text->getFontName(), "fonts/arial.ttf");
    // The widget draws through an inner label; its kind shows that the font file was really loaded
    // as TrueType.
    EXPECT_EQ(text->getVirtualRenderer()->getFontKind(), Label::FontKind::TTF);
    Label* score = Label::createWithBMFont("fonts/font_score_show.fnt", "1234");
    EXPECT_GT(score->getContentSize().width, 0);
    EXPECT_EQ(score->getContentSize().height, 56);  // the font's line height
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LabelTest, MissingFontIsMeasuredWithTheFallbackAndLoggedOnce) {
    // The fallback has to measure exactly like this font at the same size, so a label with a
    // missing font keeps a plausible layout.
    Label* reference = Label::createWithTTF("Hello", kDejaVu, 20);
    Label* missing = Label::createWithTTF("Hello", "fonts/nope.ttf", 20);
    missing->setString("Hello");
    // The missing font has now been asked for by two labels and a repeated setString, yet its name
    // may appear in the log just once.
    Label::createWithTTF("again", "fonts/nope.ttf", 20);
    EXPECT_EQ(missing->getContentSize(), reference->getContentSize());
    EXPECT_EQ(logsContaining("fonts/nope.ttf"), 1);

    // Sizes from damaged data still measure.
    for (float size : {0.0f, -8.0f, 1e30f, std::nanf("")}) {
        SCOPED_TRACE(size);
        Label* odd = Label::createWithTTF("Hello", kDejaVu, size);
        EXPECT_GT(odd->getContentSize().width, 0);
    }

    // Bytes that are no font behave as a missing file.
    FileUtils::getInstance()->addMemoryFile("fonts/broken.ttf", "not a font at all");
    Label* broken = Label::createWithTTF("Hello", "fonts/broken.ttf", 20);
    EXPECT_EQ(broken->getContentSize(), reference->getContentSize());
    EXPECT_EQ(logsContaining("fonts/broken.ttf"), 1);
}

TEST_F(LabelTest, BitmapFontMeasuresAdvancesKerningAndLines) {
    Label* label = Label::createWithBMFont(fixture("font.fnt"), "AV1");
    // A 10 + V 10 - kerning 2 + 1 7 = 25; one line of 18.
    EXPECT_EQ(label->getContentSize(), Size(25, 18));
    label->setString("A\nAV A");
    // Widest line "AV A" = 10 + 8 + 5 + 10 = 33; two lines. The unknown glyph takes no room.
    EXPECT_EQ(label->getContentSize(), Size(33, 36));
    // The unknown character adds nothing to the width, so only the 10 of "A" remains.
    label->setString("A?");
    EXPECT_EQ(label->getContentSize(), Size(10, 18));

    auto font = BMFont::get(fixture("font.fnt"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFace(), "Fixture");
    EXPECT_EQ(font->getBase(), 14);
    ASSERT_EQ(font->getPages().size(), 1u);
    // The description names its page image relative to itself, and the font returns the path with
    // the description's folder in front.
    EXPECT_EQ(font->getPages()[0], fixture("font.png"));
    // Kerning belongs to an ordered pair: "AV" is pulled together by 2, while "VA" has no entry
    // and gives 0.
    EXPECT_EQ(font->kerning('A', 'V'), -2);
    EXPECT_EQ(font->kerning('V', 'A'), 0);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LabelTest, MalformedOrMissingBitmapFontsGiveAnEmptyLabel) {
    FileUtils* files = FileUtils::getInstance();
    // Each entry spoils one thing in a short description. The limits are tight: 2147483648 is one
    // more than a 32-bit int holds, and -2 is the first id below the accepted -1.
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {
        {"no common", "info face=\"x\" size=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1\n"},
        {"no page", "common lineHeight=10 base=8 pages=1\nchar id=65 x=0 y=0 width=1 height=1\n"},
        {"no glyphs", "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\n"},
        {"bad number", "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=zero y=0 width=1 height=1\n"},
        {"negative size", "common lineHeight=10 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=-4 height=1\n"},
        {"zero line height", "common lineHeight=0 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1\n"},
        {"binary junk", "\x01\x02\x03\xff\xfe"},
        // A number that is written must parse, optional or not: no quiet default.
        {"bad advance", "common lineHeight=10 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=wide\n"},
        {"empty offset", "common lineHeight=10 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=\n"},
        {"exponent", "common lineHeight=10 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1e3\n"},
        {"beyond int", "common lineHeight=10 pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=2147483648\n"},
        {"bad base", "common lineHeight=10 base=high pages=1\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1\n"},
        {"id below -1", "common lineHeight=10 pages=1\npage id=0 file=\"a.png\"\nchar id=-2 x=0 y=0 width=1 height=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate name for each case makes sure that its own content is loaded, not a result
        // remembered for an earlier one.
        std::string name = std::string("bad/") + c.name + ".fnt";
        files->addMemoryFile(name, c.content);
        // Clearing here lets the check below demand exactly one line for this case alone.
        logLines.clear();
        Label* label = Label::createWithBMFont(name, "AAA");
        ASSERT_NE(label, nullptr);
        // The font is rejected as a whole, not glyph by glyph. The label still exists and keeps
        // its string, but has no size and no letters, so callers needn't handle a null label.
        EXPECT_EQ(label->getBMFont(), nullptr);
        EXPECT_EQ(label->getContentSize(), Size());
        EXPECT_EQ(label->getString(), "AAA");
        EXPECT_FALSE(label->hasLetter(0));
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("malformed"), std::string::npos) << logLines[0];
    }
    logLines.clear();
    // The widget behaves like the bare label when the file is absent: the text is kept, the size
    // is zero and the file is named once in the log.
    ui::TextBMFont* missing = ui::TextBMFont::create("12", "fonts/none.fnt");
    EXPECT_EQ(missing->getString(), "12");
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(logsContaining("fonts/none.fnt"), 1);
}

// What real generators write: tab-separated fields, fractional numbers (read rounded),
// extra fields, and BMFont's "char id=-1" glyph for characters the font lacks.
TEST_F(LabelTest, BitmapFontsAsGeneratorsWriteThem) {
    // The kerning line refers to characters by code, 68 for "D" and 46 for ".". The page name
    // contains a space, so the quotes must be respected when a line is split into fields.
    const std::string text =
        "info face=\"Gen\" size=-29 bold=0 padding=0,0,0,0 spacing=0,0\n"
        "common\tlineHeight=48\tbase=39.4\tscaleW=256\tscaleH=256\tpages=1\tpacked=0\n"
        "page id=0 file=\"sheet one.png\"\n"
        "chars count=3\n"
        "char\tid=-1\t\tx=59\ty=43\twidth=11\theight=10\txoffset=1\tyoffset=11\txadvance=13\tpage=0\tchnl=15\n"
        "char\tid=46\t\tx=119\ty=97\twidth=23\theight=24\txoffset=-2.5\tyoffset=14\txadvance=12.76171875\tletter=\".\"\n"
        "char\tid=68\t\tx=1\ty=139\twidth=39\theight=39\txoffset=-3\tyoffset=-1\txadvance=27.5\tletter=\"D\"\n"
        "kernings count=1\n"
        "kerning first=68 second=46 amount=-1.25\n";
    engine::FileUtils::getInstance()->addMemoryFile("gen/font.fnt", text);
    auto font = BMFont::get("gen/font.fnt");
    // The message shows the first log line on failure, and the test for an empty log keeps it from
    // reading an element that isn't there.
    ASSERT_NE(font, nullptr) << (logLines.empty() ? "" : logLines[0]);
    EXPECT_TRUE(logLines.empty());
    // The description says -29; the sign is dropped and the size is given as a positive number.
    EXPECT_EQ(font->getSize(), 29);
    EXPECT_EQ(font->getBase(), 39);
    EXPECT_EQ(font->getPages().at(0), "gen/sheet one.png");
    ASSERT_NE(font->glyph('.'), nullptr);
    // 12.76171875 rounds up to 13. The -1.25 of the kerning below rounds to -1, the nearer whole
    // number.
    EXPECT_EQ(font->glyph('.')->xAdvance, 13);
    EXPECT_EQ(font->glyph('.')->xOffset, -3);  // halves round away from zero
    EXPECT_EQ(font->glyph('D')->xAdvance, 28);
    EXPECT_EQ(font->kerning('D', '.'), -1);
    // The glyph with id -1 is kept apart from the normal characters, but it still counts as one of
    // the three glyphs.
    ASSERT_NE(font->invalidGlyph(), nullptr);
    EXPECT_EQ(font->invalidGlyph()->rect, Rect(59, 43, 11, 10));
    EXPECT_EQ(font->glyphCount(), 3u);
    // "D." = 28 - 1 + 13; a character the font lacks still takes no room.
    EXPECT_EQ(font->measure(utf8ToUtf32("D.")), Size(40, 48));
    // The invalid glyph's advance of 13 is not added, otherwise the width would be 41 instead of
    // 28.
    EXPECT_EQ(font->measure(utf8ToUtf32("D?")), Size(28, 48));
}

TEST_F(LabelTest, LettersAreColouredByIndexAndSpacesHaveNone) {
    Label* label = Label::createWithTTF("from  1/1  to  1/1", kDejaVu, 24);
    // This colour is what a letter reports until it gets one of its own.
    label->setTextColor(Rgba(139, 78, 0, 255));
    // Around the first "/" (index 7): 5..8 red, where 5 is a space and is skipped.
    int coloured = 0;
    // The return value tells whether the index holds a letter. Of the four tried here, 6, 7 and 8
    // are "1", "/" and "1", so three succeed.
    for (int i = 5; i <= 8; ++i) coloured += label->setLetterColor(i, Rgb(255, 0, 0)) ? 1 : 0;
    EXPECT_EQ(coloured, 3);
    EXPECT_FALSE(label->hasLetter(4));
    EXPECT_FALSE(label->hasLetter(-1));
    EXPECT_FALSE(label->setLetterColor(99, Rgb(1, 2, 3)));
    EXPECT_EQ(label->getLetterColor(6), Rgb(255, 0, 0));
    EXPECT_EQ(label->getLetterColor(5), Rgb(139, 78, 0));  // the space keeps the text colour
    EXPECT_EQ(label->getLetterColor(0), Rgb(139, 78, 0));

    // A refresh replaces only the text: the colours stay on their indices.
    label->setString("from  3/5  to  3/6");
    EXPECT_EQ(label->getLetterColor(6), Rgb(255, 0, 0));
    EXPECT_EQ(label->getLetterColor(8), Rgb(255, 0, 0));
    EXPECT_EQ(label->getLetterColors().size(), 3u);

    // Letters count characters, not bytes.
    label->setString("\xc3\xa9t\xc3\xa9 x");
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_TRUE(label->hasLetter(2));
    EXPECT_FALSE(label->hasLetter(3));

    // In a bitmap font, a character without a glyph is no letter either.
    Label* bm = Label::createWithBMFont(fixture("font.fnt"), "A?V");
    EXPECT_TRUE(bm->setLetterColor(0, Rgb(0, 255, 0)));
    EXPECT_FALSE(bm->setLetterColor(1, Rgb(0, 255, 0)));
    EXPECT_TRUE(bm->setLetterColor(2, Rgb(0, 255, 0)));
}

TEST_F(LabelTest, TextWidgetsReportTheLabelSize) {
    ui::Text* text = ui::Text::create("Score", kDejaVu, 30);
    EXPECT_EQ(text->getContentSize(), text->getVirtualRenderer()->getContentSize());
    float before = text->getContentSize().width;
    text->setString("Score 12345");
    EXPECT_EQ(text->getString(), "Score 12345");
    EXPECT_GT(text->getContentSize().width, before);
    // A size set on an adapting text is ignored; a fixed one is kept.
    text->setContentSize(Size(5, 5));
    EXPECT_GT(text->getContentSize().width, before);
    // With adapting switched off, the widget stops following its text and the size set by hand
    // counts. The text itself is untouched, as the last check on it shows.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(200, 40));
    EXPECT_EQ(text->getContentSize(), Size(200, 40));
    EXPECT_EQ(visual::textOf(text), "Score 12345");

    ui::TextBMFont* bm = ui::TextBMFont::create("AV", fixture("font.fnt"));
    // 10 + 10 - 2 = 18 for "AV". The second "A" below adds its full 10, because "VA" isn't kerned,
    // which gives 28 on the same single line of 18.
    EXPECT_EQ(bm->getContentSize(), Size(18, 18));
    bm->setString("AVA");
    EXPECT_EQ(bm->getContentSize(), Size(28, 18));
}

} // namespace
