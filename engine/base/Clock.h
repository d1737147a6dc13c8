#pragma once
// The wall clock seam. Game code asks these functions for the time instead of calling
// time() or the C calendar functions, so tests can pin and move the clock.

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {
namespace clock {

// Seconds since the epoch (time() unless replaced).
std::time_t now();
// Milliseconds since the epoch. While pinned or replaced, follows that clock.
std::int64_t nowMillis();

// Replaces the clock with a function answering seconds.
void setNow(std::function<std::time_t()> source);
// Pins the clock at a fixed second (milliseconds: that second * 1000).
void pin(std::time_t seconds);
// Pins the clock at a fixed millisecond.
void pinMillis(std::int64_t millis);
// Moves a pinned clock forward (or back, with a negative step). No effect when not pinned.
void advance(std::time_t seconds);
void advanceMillis(std::int64_t millis);

// Calendar forms. utc() is the UTC calendar; local() the machine's local calendar,
// or UTC shifted by a fixed offset once setLocalOffset() was called (tests).
std::tm utc(std::time_t t);
std::tm local(std::time_t t);
void setLocalOffset(long secondsEastOfUtc);
void clearLocalOffset();

// Back to the real clock and the machine's local time zone.
void reset();

} // namespace clock
} // namespace engine
