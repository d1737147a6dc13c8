#pragma once
// Log lines for the host's system log: each call sends one "myLog" bridge message
// {"logType": level letter, "logMessage": text} while Config::SHOW_LOG is on.
// Formats are printf formats; text from outside goes in through "%s" only.

#if defined(__GNUC__)
#define KVLOG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KVLOG_PRINTF(fmt, args)
#endif

class Kvlog {
public:
    Kvlog() = delete;

    // Longest message sent; a longer one is cut on a UTF-8 character boundary.
    static constexpr int MAX_MESSAGE = 16384;

    static void d(const char* format, ...) KVLOG_PRINTF(1, 2);  // debug
    static void e(const char* format, ...) KVLOG_PRINTF(1, 2);  // error
    static void v(const char* format, ...) KVLOG_PRINTF(1, 2);  // verbose
    static void i(const char* format, ...) KVLOG_PRINTF(1, 2);  // information
    static void w(const char* format, ...) KVLOG_PRINTF(1, 2);  // warning

    // Sends "setUp" {"isEnabled": enabled}; changes nothing here.
    static void setEnabled(bool enabled);
};
