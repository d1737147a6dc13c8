// The shared number reader of the programs' command lines: whole text, no wrap at any
// size, the range's own ends included.
#include "app/common/Arguments.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Each row is one text with its range and the expected answer. For a refused text the value column
// is not used.
TEST(Arguments, WholeNumbersAreReadExactlyOrRefused) {
    struct Case {
        const char* text;
        long long min, max;
        bool ok;
        long long value;
    };
    // The limits come in pairs, the last number that fits and the one after it.
    // 184467440737095516160 is ten times 2^64, so a reader that wraps at 64 bits would take it for
    // 0 and accept it.
    const Case cases[] = {
        {"1", 1, INT_MAX, true, 1},
        {"007", 0, 10, true, 7},
        {"2147483647", 1, INT_MAX, true, INT_MAX},
        {"2147483648", 1, INT_MAX, false, 0},
        {"4294967295", 0, 4294967295LL, true, 4294967295LL},
        {"4294967297", 0, 4294967295LL, false, 0},  // would wrap to 1 in 32 bits
        {"9223372036854775807", LLONG_MIN, LLONG_MAX, true, LLONG_MAX},
        {"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0},
        {"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN},
        {"-9223372036854775809", LLONG_MIN, LLONG_MAX, false, 0},
        {"184467440737095516160", LLONG_MIN, LLONG_MAX, false, 0},
        {"-1", 0, 10, false, 0},
        {"-0", 0, 10, true, 0},
        {"0", 1, 10, false, 0},
        {"", 0, 10, false, 0},
        {"-", 0, 10, false, 0},
        {"+1", 0, 10, false, 0},
        {" 1", 0, 10, false, 0},
        {"1 ", 0, 10, false, 0},
        {"1e3", 0, 10000, false, 0},
        {"0x10", 0, 100, false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -12345, so a reader that writes to its output before refusing the text is
        // caught by the second check.
        long long value = -12345;
        EXPECT_EQ(app::parseWholeNumber(c.text, c.min, c.max, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -12345) << '"' << c.text << "\": untouched when refused";
    }
}

} // namespace
