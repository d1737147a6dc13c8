/*
 * Walks the command line with a single index: next() moves it to an argument, value() and number()
 * move it on to the text that follows, and the caller compares current() with the options it
 * knows. The first recorded error makes next() return false, so a parsing loop ends there without
 * testing each read. Numbers go through parseWholeNumber, which works on the text alone and keeps
 * no state.
 */
#include "app/common/Arguments.h"

#include <cstdio>
#include <limits>

namespace app {

std::string wholeNumberRange(long long min, long long max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// `out` is written only on success, so a caller's default survives bad input.
bool parseWholeNumber(const std::string& text, long long min, long long max, long long& out) {
    const bool negative = !text.empty() && text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    // Catches both empty text and a lone "-", which would otherwise pass as 0.
    if (i == text.size()) return false;
    // The magnitude stops at 2^63 (the size of the lowest long long), so no input
    // can overflow on the way; a longer number is out of every range anyway.
    constexpr unsigned long long kCap = 9223372036854775808ull;
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying that magnitude * 10 + digit stays within kCap. After
        // 922337203685477580, an 8 is accepted (exactly 2^63) and a 9 is refused.
        if (magnitude > (kCap - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // 2^63 fits only with a minus sign; the highest long long is one less.
    if (!negative && magnitude == kCap) return false;
    // The lowest value is taken from numeric_limits because its magnitude has no positive long
    // long to negate.
    const long long value = !negative ? static_cast<long long>(magnitude)
                            : magnitude == kCap ? std::numeric_limits<long long>::min()
                                                : -static_cast<long long>(magnitude);
    if (value < min || value > max) return false;
    out = value;
    return true;
}

ArgumentReader::ArgumentReader(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) arguments_.emplace_back(argv[i]);
}

bool ArgumentReader::next() {
    if (failed()) return false;
    // The first call stays on index 0; later calls step past the current argument.
    if (started_) ++index_;
    started_ = true;
    return index_ < arguments_.size();
}

bool ArgumentReader::value(std::string& out, const std::string& what) {
    const std::size_t at = index_ + 1;
    // Only a leading "--" counts as another option, so "-5" is taken as a value. On failure
    // neither index_ nor `out` changes.
    if (at >= arguments_.size() || arguments_[at].rfind("--", 0) == 0) {
        fail(current() + " needs a value: " + what);
        return false;
    }
    index_ = at;
    out = arguments_[at];
    return true;
}

bool ArgumentReader::number(long long min, long long max, long long& out) {
    // Copied first, because value() moves the index and current() would then name the value
    // instead of the option.
    const std::string option = current();
    std::string text;
    if (!value(text, wholeNumberRange(min, max))) return false;
    if (parseWholeNumber(text, min, max, out)) return true;
    fail(option + " must be " + wholeNumberRange(min, max) + ", not \"" + text + "\"");
    return false;
}

bool ArgumentReader::numberHere(const std::string& name, long long min, long long max, long long& out) {
    if (parseWholeNumber(current(), min, max, out)) return true;
    fail(name + " must be " + wholeNumberRange(min, max) + ", not \"" + current() + "\"");
    return false;
}

void ArgumentReader::unexpected() {
    fail(current().rfind("-", 0) == 0 ? "unknown option \"" + current() + "\""
                                      : "unexpected argument \"" + current() + "\"");
}

void ArgumentReader::fail(const std::string& message) {
    // Later errors are often consequences of the first, so they are dropped.
    if (error_.empty()) error_ = message;
}

int reportArgumentError(const std::string& program, const std::string& error, const std::string& usageLine) {
    std::fprintf(stderr, "%s: %s\n%s\n(%s --help explains each option)\n", program.c_str(), error.c_str(),
                 usageLine.c_str(), program.c_str());
    return 1;
}

} // namespace app
