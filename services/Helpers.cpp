/*
 * Splits text at a separator and writes log output. Both split overloads share one template, which
 * only appends, so pieces already in the container stay. log_once remembers its texts for the life
 * of the process, while fileLog reopens its file on each call.
 */
#include "services/Helpers.h"

#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace {

template <typename Container>
void splitInto(Container& out, const std::string& text, char separator) {
    size_t start = 0;
    // For "a,b," the start reaches the text's end after the second separator, so the loop stops
    // without an empty last piece.
    while (start < text.size()) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

void split(std::list<std::string>& out, const std::string& text, char separator) {
    splitInto(out, text, separator);
}

void split(std::vector<std::string>& out, const std::string& text, char separator) {
    splitInto(out, text, separator);
}

void log_once(const char* format, ...) {
    static std::set<std::string> logged;
    char buffer[16384];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer - 2, format, args);
    va_end(args);
    // The formatted text is the key, so one format with other arguments is logged again.
    if (!logged.insert(buffer).second) return;
    // Going through "%s" keeps percent signs in the text from being read as format directives.
    engine::log("%s", buffer);
}

void fileLog(const std::string& text) {
    FILE* f = std::fopen("log.txt", "a+");
    if (!f) f = std::fopen("log.txt", "w+");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}
