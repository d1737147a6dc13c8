/*
 * Formats and parses numbers in the "C" locale, whatever locale the process uses. One locale
 * object, built on first use, serves the whole namespace: format makes it the thread's locale
 * while it prints, and the parsers pass it straight to the _l functions. If it could not be
 * created, the current locale applies.
 */
#include "services/CLocale.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace clocale_text {
namespace {

locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Switches this thread to the "C" locale for the lifetime of the object.
class ScopedCLocale {
public:
    ScopedCLocale() : previous_(cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(0)) {}
    ~ScopedCLocale() {
        if (previous_) uselocale(previous_);
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace

std::string format(const char* fmt, ...) {
    ScopedCLocale c;
    char small[64];
    va_list args;
    va_start(args, fmt);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    // n leaves out the terminating zero: 63 characters fit in small, 64 need the second pass with
    // 65 bytes.
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, again);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

double toDouble(const char* text, char** end) {
    if (cLocale()) return strtod_l(text, end, cLocale());
    return std::strtod(text, end);
}

long long toLongLong(const char* text, char** end, int base) {
    if (cLocale()) return strtoll_l(text, end, base, cLocale());
    return std::strtoll(text, end, base);
}

} // namespace clocale_text
