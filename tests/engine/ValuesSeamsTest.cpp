// The base seams: Base64, UTF-8/UTF-16, clock, randomness and the log sink.

#include "engine/base/Base64.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Plain data sits in a `std::string` because that can hold zero bytes and high bytes along with
// its length.
struct Base64Case {
    std::string plain;
    std::string encoded;
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectorsReportingLengths) {
    // The last row passes its length explicitly, since a bare literal would end at the leading
    // zero byte. Its bits 000000 001111 111111 111110 are the indexes 0, 15, 63 and 62, which
    // covers both "/" and "+".
    const std::vector<Base64Case> cases = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const Base64Case& c : cases) {
        // Both outputs start with old content, so the checks also prove that a call replaces the
        // target and does not append to it.
        std::string out = "stale";
        EXPECT_EQ(engine::base64Encode(reinterpret_cast<const unsigned char*>(c.plain.data()), c.plain.size(), out),
                  c.encoded.size());
        EXPECT_EQ(out, c.encoded);
        std::vector<unsigned char> bytes{1, 2, 3};
        EXPECT_EQ(engine::base64Decode(c.encoded.data(), c.encoded.size(), bytes), c.plain.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.plain);
    }
}

TEST(Base64Test, NoBytesEncodeAsEmptyText) {
    std::string out = "stale";
    // A null pointer wins over the nonzero length: nothing is read and the old text is still
    // cleared.
    EXPECT_EQ(engine::base64Encode(nullptr, 5, out), 0u);
    EXPECT_EQ(out, "");
}

TEST(Base64Test, InvalidInputGivesZeroAndNothing) {
    // The list covers lengths that are not a multiple of four, too much padding, padding before
    // the end, and characters outside the alphabet. "Zm9v!A==" opens with a valid group, yet not
    // even those bytes may be returned.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9v", "Zm9\n"}) {
        std::vector<unsigned char> bytes{9};
        EXPECT_EQ(engine::base64Decode(bad, std::strlen(bad), bytes), 0u) << bad;
        EXPECT_TRUE(bytes.empty()) << bad;
    }
}

TEST(Utf8Test, CharactersBeyondTheBasicPlaneBecomeSurrogatePairsAndBack) {
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";  // a, e-acute, euro, grinning face
    const std::u16string wide = engine::utf8ToUtf16(text);
    // The last character is U+1F600. Less 0x10000 it is 0xF600, whose upper ten bits 0x3D give
    // 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(engine::utf16ToUtf8(wide), text);
}

TEST(Utf8Test, MalformedInputBecomesReplacementCharacters) {
    // Truncated sequence, stray continuation, overlong slash, encoded surrogate.
    const std::u16string wide = engine::utf8ToUtf16("\xe2\x82" "x\x80" "\xc0\xaf" "\xed\xa0\x80");
    // The truncated pair E2 82 gives one replacement for each of its bytes, and the "x" after it
    // must not be swallowed.
    EXPECT_EQ(wide.substr(0, 3), (std::u16string{0xFFFD, 0xFFFD, u'x'}));
    // How many replacements the rest yields is left open; what counts is that no slash or
    // surrogate gets through.
    for (char16_t c : wide.substr(3)) EXPECT_EQ(c, 0xFFFD);
    // A lone surrogate in UTF-16.
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string{0xD83D, u'b'}), "\xef\xbf\xbd" "b");
}

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a pinned clock cannot leak into the next test.
    void TearDown() override { engine::clock::reset(); }
};

TEST_F(ClockTest, PinnedClockAnswersAndAdvancesExactly) {
    engine::clock::pin(1700000000);
    EXPECT_EQ(engine::clock::now(), 1700000000);
    EXPECT_EQ(engine::clock::nowMillis(), 1700000000000LL);
    // Seconds are cut, not rounded: 1500 ms on top of the pin reads as one second more. The half
    // second is kept, so going back two seconds lands on ...999.5 and reads as 1699999999.
    engine::clock::advanceMillis(1500);
    EXPECT_EQ(engine::clock::now(), 1700000001);
    EXPECT_EQ(engine::clock::nowMillis(), 1700000001500LL);
    engine::clock::advance(-2);
    EXPECT_EQ(engine::clock::now(), 1699999999);

    // An installed source takes the place of the pin, and milliseconds are then its seconds times
    // 1000.
    engine::clock::setNow([] { return std::time_t(42); });
    EXPECT_EQ(engine::clock::now(), 42);
    EXPECT_EQ(engine::clock::nowMillis(), 42000);
    engine::clock::advance(10);  // not pinned: no effect
    EXPECT_EQ(engine::clock::now(), 42);

    engine::clock::reset();
    EXPECT_NEAR(static_cast<double>(engine::clock::now()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(ClockTest, CalendarsInUtcAndAnInjectedLocalOffset) {
    const std::time_t t = 1704067199;  // 2023-12-31 23:59:59 UTC
    std::tm u = engine::clock::utc(t);
    EXPECT_EQ(u.tm_year + 1900, 2023);
    // `tm_yday` counts from zero, so 364 is the 365th day.
    EXPECT_EQ(u.tm_yday, 364);
    EXPECT_EQ(u.tm_hour, 23);

    // Offsets are in seconds: 23:59:59 plus seven hours is 06:59:59 on the next day, and minus
    // five hours is 18:59:59 on the same day.
    engine::clock::setLocalOffset(7 * 3600);  // Bangkok: already the new year
    std::tm l = engine::clock::local(t);
    EXPECT_EQ(l.tm_year + 1900, 2024);
    EXPECT_EQ(l.tm_mon, 0);
    EXPECT_EQ(l.tm_mday, 1);
    EXPECT_EQ(l.tm_hour, 6);
    EXPECT_EQ(l.tm_wday, 1);  // a Monday

    engine::clock::setLocalOffset(-5 * 3600);
    EXPECT_EQ(engine::clock::local(t).tm_hour, 18);
}

TEST(RandomTest, SeedingTheSharedEngineRepeatsTheSequence) {
    engine::random::seed(1234);
    std::uniform_int_distribution<int> dist(1, 100);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(dist(engine::random::engine()));
    engine::random::seed(1234);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dist(engine::random::engine()), first[static_cast<size_t>(i)]);

    engine::random::reset();
    std::mt19937 fresh;
    // After a reset the shared engine has to match a default-constructed `mt19937`. Raw outputs
    // are compared, so no distribution is involved.
    EXPECT_EQ(engine::random::engine()(), fresh());
}

TEST(RandomTest, TheCGeneratorSeamCanBeReplacedAndRestored) {
    int next = 10;
    engine::random::setCRandSource([&next] { return next++; });
    EXPECT_EQ(engine::random::cRand(), 10);
    EXPECT_EQ(engine::random::cRand(), 11);
    // Null brings back the real generator, and also drops the lambda that refers to the local
    // `next`.
    engine::random::setCRandSource(nullptr);

    engine::random::cSeed(77);
    EXPECT_EQ(engine::random::lastCSeed(), 77u);
    // The value is compared with itself after reseeding, not with a constant, because C libraries
    // differ in their sequences.
    const int a = engine::random::cRand();
    engine::random::cSeed(77);
    EXPECT_EQ(engine::random::cRand(), a);
    engine::random::reset();
}

TEST(LogTest, LinesGoToTheInstalledSinkFormatted) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    engine::log("%s=%d", "lives", 5);
    const std::string longText(2000, 'x');
    engine::log("%s", longText.c_str());
    engine::logText("plain %d");
    // Uninstalled before the checks: a failing ASSERT returns at once and would leave a sink that
    // refers to the destroyed vector.
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "lives=5");
    EXPECT_EQ(lines[1], longText);  // not cut at any internal buffer size
    EXPECT_EQ(lines[2], "plain %d");
}

} // namespace
