#pragma once
// Number texts of the game's data and save files are always in the "C" locale:
// a device set to a language with a decimal comma must still write "1.50" and
// read "1.50" as one and a half.

#include <string>

namespace clocale_text {

// printf-style formatting in the "C" locale, any length (no shared buffer).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// strtod / strtol in the "C" locale; `end` as the C functions give it.
double toDouble(const char* text, char** end = nullptr);
long long toLongLong(const char* text, char** end, int base);

} // namespace clocale_text
