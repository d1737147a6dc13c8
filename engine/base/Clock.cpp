/*
 * Supplies the time from one of three places: a pinned value, a source function, or the system
 * clock, in that order. Pinning removes the source and setting a source removes the pin, so at
 * most one of them is in force. The local time offset is independent of that choice and affects
 * only the conversion to calendar fields. One mutex guards all of this shared state.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace clock {

namespace {

struct ClockState {
    std::mutex mutex;
    std::function<std::time_t()> source;  // set by setNow()
    bool pinned = false;
    std::int64_t pinnedMillis = 0;
    bool hasLocalOffset = false;
    long localOffset = 0;
};

ClockState& state() {
    // Built on first use, so the clock also works when called during the set-up of other static
    // objects.
    static ClockState s;
    return s;
}

std::int64_t realMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Floor division so that times before the epoch still give whole seconds below them.
std::time_t millisToSeconds(std::int64_t ms) {
    // Division cuts toward zero: -1500 ms gives -1 with remainder -500, so one more is taken off
    // to reach -2.
    std::int64_t s = ms / 1000;
    if (ms % 1000 < 0) --s;
    return static_cast<std::time_t>(s);
}

} // namespace

std::int64_t nowMillis() {
    std::function<std::time_t()> source;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().pinned) return state().pinnedMillis;
        // The source is copied under the lock and called after it is released. The mutex is not
        // recursive, so a source that itself used this clock would otherwise deadlock.
        source = state().source;
    }
    // A source counts whole seconds, so the result is then a multiple of 1000.
    if (source) return static_cast<std::int64_t>(source()) * 1000;
    return realMillis();
}

std::time_t now() {
    std::function<std::time_t()> source;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().pinned) return millisToSeconds(state().pinnedMillis);
        source = state().source;
    }
    if (source) return source();
    return std::time(nullptr);
}

// An empty function brings back the system clock.
void setNow(std::function<std::time_t()> source) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().pinned = false;
    state().source = std::move(source);
}

void pin(std::time_t seconds) { pinMillis(static_cast<std::int64_t>(seconds) * 1000); }

void pinMillis(std::int64_t millis) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().source = nullptr;
    state().pinned = true;
    state().pinnedMillis = millis;
}

void advance(std::time_t seconds) { advanceMillis(static_cast<std::int64_t>(seconds) * 1000); }

void advanceMillis(std::int64_t millis) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Has no effect unless the clock is pinned; a negative amount moves it back.
    if (state().pinned) state().pinnedMillis += millis;
}

std::tm utc(std::time_t t) {
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

std::tm local(std::time_t t) {
    bool hasOffset;
    long offset;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        hasOffset = state().hasLocalOffset;
        offset = state().localOffset;
    }
    std::tm out{};
    if (hasOffset) {
        // Shifting the time and reading it as UTC yields the local fields: with offset 3600, time
        // 0 reads as 01:00.
        std::time_t shifted = t + offset;
        gmtime_r(&shifted, &out);
        out.tm_isdst = 0;
#if defined(__USE_MISC) || defined(__APPLE__)
        // gmtime_r reports an offset of 0, so the real one is put in where the field exists.
        out.tm_gmtoff = offset;
#endif
    } else {
        localtime_r(&t, &out);
    }
    return out;
}

void setLocalOffset(long secondsEastOfUtc) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().hasLocalOffset = true;
    state().localOffset = secondsEastOfUtc;
}

void clearLocalOffset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().hasLocalOffset = false;
    state().localOffset = 0;
}

// Everything is cleared under one lock, so other threads do not meet a half-reset clock.
void reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().source = nullptr;
    state().pinned = false;
    state().pinnedMillis = 0;
    state().hasLocalOffset = false;
    state().localOffset = 0;
}

} // namespace clock
} // namespace engine
