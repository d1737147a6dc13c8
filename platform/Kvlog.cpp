#include "platform/Kvlog.h"

#include "engine/base/Value.h"
#include "platform/Config.h"
#include "platform/NDKHelper.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Bytes of the UTF-8 sequence that this lead byte starts (1 for ASCII or a stray byte).
int sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Length of text[0..length) without a UTF-8 sequence cut off at its end.
int cutOnCharacter(const char* text, int length) {
    int continuation = 0;
    while (continuation < 3 && continuation < length &&
           (static_cast<unsigned char>(text[length - 1 - continuation]) & 0xC0) == 0x80) {
        ++continuation;
    }
    if (continuation == length) return length;
    const unsigned char lead = static_cast<unsigned char>(text[length - 1 - continuation]);
    if (lead < 0xC0) return length;  // ends on a whole character (or on bytes that were never UTF-8)
    if (sequenceLength(lead) > continuation + 1) return length - 1 - continuation;
    return length;
}

void sendLine(const char* level, const char* format, va_list args) {
    char buffer[Kvlog::MAX_MESSAGE + 1];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0) return;  // an encoding error leaves nothing to send
    int length = written;
    if (written > Kvlog::MAX_MESSAGE) length = cutOnCharacter(buffer, Kvlog::MAX_MESSAGE);

    engine::ValueMap params;
    params["logType"] = engine::Value(level);
    params["logMessage"] = engine::Value(std::string(buffer, static_cast<size_t>(length)));
    sendMessageWithParams("myLog", engine::Value(std::move(params)));
}

} // namespace

#define KVLOG_LEVEL(function, letter)              \
    void Kvlog::function(const char* format, ...) { \
        if (!Config::SHOW_LOG) return;              \
        va_list args;                               \
        va_start(args, format);                     \
        sendLine(letter, format, args);             \
        va_end(args);                               \
    }

KVLOG_LEVEL(d, "d")
KVLOG_LEVEL(e, "e")
KVLOG_LEVEL(v, "v")
KVLOG_LEVEL(i, "i")
KVLOG_LEVEL(w, "w")

#undef KVLOG_LEVEL

void Kvlog::setEnabled(bool enabled) {
    engine::ValueMap params;
    params["isEnabled"] = engine::Value(enabled);
    sendMessageWithParams("setUp", engine::Value(std::move(params)));
}
