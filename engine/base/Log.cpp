/*
 * Formats a message and delivers it to the installed sink, or to stderr when there is none. log()
 * builds the text and passes it to logText(), which reads the sink under the same mutex that
 * setLogSink() takes to replace it.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

} // namespace

void logText(const std::string& text) {
    // The sink is copied under the lock but called outside it, so a sink may call setLogSink()
    // without deadlocking.
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // vsnprintf reports the full length without the terminator: 600 characters need 601 bytes,
        // trimmed afterwards. The first pass used up args, hence the copy.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, copy);
        text.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    logText(text);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

} // namespace engine
