#pragma once
// Opening a URL in the system's browser or store app. Headless (no handler installed)
// the URL is only recorded and the answer is true; the desktop installs a handler.

#include <functional>
#include <string>
#include <vector>

namespace engine {

bool openURL(const std::string& url);

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;
    // nullptr: back to recording only.
    static void setHandler(Handler handler);
    // Every URL asked for, in order (recorded with or without a handler).
    static std::vector<std::string> opened();
    static void reset();
};

} // namespace engine
