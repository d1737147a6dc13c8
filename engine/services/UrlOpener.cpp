/*
 * Keeps one process-wide record of requested URLs and an optional handler, both guarded by one
 * mutex. Requests are recorded first, then passed to the handler, whose answer is returned.
 */
#include "engine/services/UrlOpener.h"

#include <mutex>

namespace engine {

namespace {

struct OpenerState {
    std::mutex mutex;
    UrlOpener::Handler handler;
    std::vector<std::string> opened;
};

OpenerState& opener() {
    static OpenerState state;
    return state;
}

} // namespace

bool openURL(const std::string& url) {
    // The handler is copied under the lock but called after releasing it, so it may itself call
    // openURL or setHandler without deadlocking on the non-recursive mutex.
    UrlOpener::Handler handler;
    {
        std::lock_guard<std::mutex> lock(opener().mutex);
        opener().opened.push_back(url);
        handler = opener().handler;
    }
    return handler ? handler(url) : true;
}

void UrlOpener::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(opener().mutex);
    opener().handler = std::move(handler);
}

std::vector<std::string> UrlOpener::opened() {
    std::lock_guard<std::mutex> lock(opener().mutex);
    return opener().opened;
}

void UrlOpener::reset() {
    std::lock_guard<std::mutex> lock(opener().mutex);
    opener().handler = nullptr;
    opener().opened.clear();
}

} // namespace engine
