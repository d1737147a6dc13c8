// Text forms of values: the one written and read form of each type, the point
// prefixes on the design resolution, and independence from the process locale.
#include "ServicesFixture.h"

#include "services/TextForms.h"
#include "services/VisibleRect.h"

#include "services/CLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace {

using services_test::ServicesTest;

class TextForms : public ServicesTest {};

TEST_F(TextForms, NumbersAndBooleans) {
    EXPECT_EQ(toStr(1), "1");
    EXPECT_EQ(toStr(-42), "-42");
    EXPECT_EQ(toStr(1.005f), "1.00"); // 1.00499996... in float
    // The float nearest to 2.675 lies just below it, so two decimals give 2.67 and not 2.68.
    EXPECT_EQ(toStr(2.675f), "2.67");
    EXPECT_EQ(toStr(0.125f), "0.12"); // exact tie rounds to even
    // The sign survives rounding to zero, so a small negative value is written with a minus.
    EXPECT_EQ(toStr(-0.004f), "-0.00");
    EXPECT_EQ(toStr(1.5f), "1.50");
    EXPECT_EQ(toStr(true), "yes");
    EXPECT_EQ(toStr(false), "no");
    // Unsigned values are written through their low 32 bits as a signed number: 4294967295 is
    // 0xffffffff and becomes -1, and 0x100000005 loses its high part and becomes 5.
    EXPECT_EQ(toStr(static_cast<uint64_t>(4294967295u)), "-1");
    EXPECT_EQ(toStr(static_cast<uint64_t>(0x100000005ull)), "5");
    EXPECT_EQ(toStr(4294967295u), "-1");
    // This form keeps six decimals, unlike the two of toStr.
    EXPECT_EQ(floatToStr2(1.5f), "1.500000");
    EXPECT_EQ(toStr(std::string("abc")), "abc");
    EXPECT_EQ(toStr("abc"), "abc");

    // Reading takes the leading number, skips blanks before it and ignores what follows. A text
    // without a number reads as 0 and reports no error.
    EXPECT_EQ(strTo<int>("12abc"), 12);
    EXPECT_EQ(strTo<int>("abc"), 0);
    EXPECT_EQ(strTo<int>(""), 0);
    EXPECT_EQ(strTo<int>("  -7"), -7);
    EXPECT_FLOAT_EQ(strTo<float>("1.25x"), 1.25f);
    EXPECT_FLOAT_EQ(strTo<float>(""), 0.f);
    // A minus sign on an unsigned type wraps round, so -1 becomes the largest 64-bit value.
    EXPECT_EQ(strTo<uint64_t>("-1"), std::numeric_limits<uint64_t>::max());
}

// The match is exact: other capitals, a leading blank or the digit 1 all read as false, and so
// does any unknown text in this table.
TEST_F(TextForms, OnlyFourSpellingsReadAsTrue) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"yes", true}, {"Yes", true}, {"true", true}, {"True", true}, {"YES", false},
                 {"TRUE", false}, {"1", false}, {"", false}, {"no", false}, {" yes", false}};
    for (const auto& c : cases) EXPECT_EQ(strTo<bool>(c.text), c.value) << '"' << c.text << '"';
}

// The largest float is about 3.4e38, which has 39 digits before the point. With ".00" that makes
// 42 characters, and the minus sign of the lowest value makes 43, so a short fixed buffer would
// cut the text.
TEST_F(TextForms, HugeFloatsAreWrittenWhole) {
    const std::string text = toStr(std::numeric_limits<float>::max());
    EXPECT_EQ(text.size(), 39u + 3u); // 39 digits, ".00"
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
    EXPECT_EQ(toStr(-std::numeric_limits<float>::max()).size(), 43u);
}

TEST_F(TextForms, PointsWithoutPrefix) {
    // The text is split at 'x' and each side is read as a number. Without an 'x' the result is
    // 0,0, even for "12", and a third part is ignored. "Top:1x1" and " top:1x1" are not taken as
    // prefixes, so their left side starts with no digit and reads as 0.
    const struct {
        const char* text;
        float x, y;
    } cases[] = {{"", 0, 0},         {"12", 0, 0},        {"x5", 0, 5},
                 {"3x", 3, 0},        {"1.5x2.25", 1.5f, 2.25f}, {"100x200x300", 100, 200},
                 {"Top:1x1", 0, 1},   {" top:1x1", 0, 1},  {"-3.5x-4", -3.5f, -4}};
    for (const auto& c : cases) {
        const engine::Vec2 p = strTo<engine::Vec2>(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
    EXPECT_EQ(toStr(engine::Vec2(1.5f, -2)), "1.50x-2.00");
    EXPECT_EQ(toStr(engine::Size(720, 1280)), "720.00x1280.00");
}

TEST_F(TextForms, PrefixesUseTheDesignResolutionAndNest) {
    // The two heights differ on purpose: 1560 units are visible, but "top" has to mean 1280, the
    // design height.
    installView(1080, 2340); // visible height differs from the design height
    // "frame" multiplies by 720 x 1280 and the edge names add an offset, one prefix after another.
    // "right:top:10x20" gives 10 + 720 and 20 + 1280. "top:frame:0.5x0.25" first gives 360,320 and
    // then adds 1280 to y, which makes 1600.
    const struct {
        const char* text;
        float x, y;
    } cases[] = {{"frame:0.5x0.5", 360, 640},   {"right:-10x20", 710, 20},
                 {"top:0x-100", 0, 1180},        {"righttop:-10x-10", 710, 1270},
                 {"halfbottom:0x50", 360, 50},   {"halftop:0x-50", 360, 1230},
                 {"lefthalf:20x0", 20, 640},     {"righthalf:-20x0", 700, 640},
                 {"right:top:10x20", 730, 1300}, {"frame:", 0, 0},
                 {"top:frame:0.5x0.25", 360, 1600}, {"right:", 720, 0}};
    for (const auto& c : cases) {
        const engine::Vec2 p = strToPoint(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
    // Sizes go through the same prefixes as points: 5 + 720 is 725.
    const engine::Size s = strTo<engine::Size>("right:5x6");
    EXPECT_FLOAT_EQ(s.width, 725);
    EXPECT_FLOAT_EQ(s.height, 6);
}

TEST_F(TextForms, RectanglesColoursAndBlendFunctions) {
    // A rectangle is two points joined by a comma, origin first and then size. Further parts are
    // ignored, and a missing or empty part reads as 0,0.
    engine::Rect r = strTo<engine::Rect>("1x2,3x4,9x9");
    EXPECT_EQ(r, engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(toStr(r), "1.00x2.00,3.00x4.00");
    EXPECT_EQ(strTo<engine::Rect>("1x2"), engine::Rect(1, 2, 0, 0));
    EXPECT_EQ(strTo<engine::Rect>(",3x4"), engine::Rect(0, 0, 3, 4));

    EXPECT_EQ(strTo<engine::Rgb>("ff8000"), engine::Rgb(255, 128, 0));
    EXPECT_EQ(strTo<engine::Rgb>("FF8000"), engine::Rgb(255, 128, 0));
    EXPECT_EQ(strTo<engine::Rgba>("ff800080"), engine::Rgba(255, 128, 0, 128));
    EXPECT_EQ(strTo<engine::Rgb>(""), engine::Rgb(255, 255, 255));
    EXPECT_EQ(strTo<engine::Rgba>(""), engine::Rgba(255, 255, 255, 255));
    EXPECT_EQ(strTo<engine::Rgb>("ff"), engine::Rgb(255, 0, 0)); // missing channels read 0
    // Each channel is a pair of hex digits read by itself: "zz" is no hex and gives 0, "10" gives
    // 16, and the absent blue gives 0. Only a wholly empty text means white.
    EXPECT_EQ(strTo<engine::Rgb>("zz10"), engine::Rgb(0, 16, 0));

    EXPECT_EQ(strTo<engine::BlendFunc>("additive"), engine::BlendFunc::additive());
    // Names are case sensitive, and one that is not known turns blending off.
    EXPECT_EQ(strTo<engine::BlendFunc>("Additive"), engine::BlendFunc::disable());
    EXPECT_EQ(strTo<engine::BlendFunc>("alphanonpremultiplied"), engine::BlendFunc::alphaNonPremultiplied());
    EXPECT_EQ(toStr(engine::BlendFunc::alphaPremultiplied()), "alphapremultiplied");
    // A pair of factors that has no name is written as an empty text.
    EXPECT_EQ(toStr(engine::BlendFunc{engine::blend::ONE, engine::blend::ONE}), "");
}

TEST_F(TextForms, DecimalCommaLocaleChangesNothing) {
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // setlocale returns null and changes nothing when a locale is not installed, so the loop
        // stops at the first one that really took effect.
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) {
        // Build one for this test when the system has the locale sources.
        const std::string dir = writable() + "locales";
        const std::string command = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(("mkdir -p '" + dir + "' && " + command).c_str()) == 0) {
            // LOCPATH tells the C library where to look for the built locale. It is needed only
            // during the setlocale call, so it is removed right after.
            setenv("LOCPATH", dir.c_str(), 1);
            if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) chosen = "de_DE.UTF-8 (built)";
            unsetenv("LOCPATH");
        }
    }
    if (!chosen) GTEST_SKIP() << "no decimal-comma locale available";
    ASSERT_EQ(clocale_text::format("%.1f", 0.5).size(), 3u);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    // Checks the setup itself: if plain snprintf wrote a point here, the checks below would pass
    // without proving anything.
    EXPECT_STREQ(probe, "0,5") << "the locale in force writes a decimal comma";
    // The results are collected while the comma locale is in force and compared only after "C" is
    // back.
    const std::string one = toStr(1.5f);
    const float back = strTo<float>("1.5");
    const std::string point = toStr(engine::Vec2(0.25f, 2));
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(one, "1.50") << chosen;
    EXPECT_FLOAT_EQ(back, 1.5f);
    EXPECT_EQ(point, "0.25x2.00");
}

TEST_F(TextForms, VisibleRectIsFetchedOnceFromTheView) {
    // The width is fixed at 720, so the scale is 1080 / 720 = 1.5 and the visible height 2340 /
    // 1.5 = 1560. The extra 280 units are split evenly, which puts the bottom at -140 and the top
    // at 1420.
    installView(1080, 2340); // 720 x 1560 visible from y = -140
    EXPECT_FLOAT_EQ(VisibleRect::getVisibleHeight(), 1560);
    EXPECT_EQ(VisibleRect::center(), engine::Vec2(360, 640));
    EXPECT_EQ(VisibleRect::leftBottom(), engine::Vec2(0, -140));
    EXPECT_EQ(VisibleRect::rightTop(), engine::Vec2(720, 1420));
    installView(720, 1280); // a later view change is not seen
    EXPECT_FLOAT_EQ(VisibleRect::getVisibleHeight(), 1560);
}

} // namespace
