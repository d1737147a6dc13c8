#pragma once
// The engine's log line: printf-style formatting into a swappable sink. The default
// sink writes each line to stderr followed by a line break.

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Formats like printf and hands the text (without an added line break) to the sink.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Hands an already formatted text to the sink.
void logText(const std::string& text);

// Installs a sink; nullptr restores the default stderr sink. Safe from any thread.
void setLogSink(LogSink sink);

} // namespace engine
