#pragma once
// Per-frame updates and interval timers, keyed by target (usually a node).
//
// Updates run every frame in ascending priority (ties: the order they were
// scheduled). Timers accumulate dt and fire while the accumulated time reaches the
// interval, keeping the remainder; a first delay replaces the first interval; an
// interval of 0 fires once per frame. Entries scheduled from inside the scheduler's
// own callbacks start on the next frame; entries scheduled earlier in a frame (input,
// actions) take part in that frame. A paused target keeps its entries but they neither run nor
// accumulate time. Removing entries from inside a callback is safe.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling again changes the priority/callback.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // `repeat` = further calls after the first (REPEAT_FOREVER: no end). The same
    // (target, key) pair replaces the earlier timer. target may be nullptr (global).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // Pausing concerns the target's present entries; each later schedule call takes the
    // paused flag from its own argument. A target without entries is never paused.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Steps 3 and 4 of the frame: updates, then timers.
    void update(float dt);
    void runUpdates(float dt);
    void runTimers(float dt);

    std::size_t updateCount() const;
    std::size_t timerCount() const;

private:
    struct TargetState;
    struct UpdateEntry;
    struct TimerEntry;

    TargetState& stateFor(void* target);
    void releaseState(void* target);
    void compact();
    TimerEntry* findTimer(const std::string& key, void* target) const;
    UpdateEntry* findUpdate(void* target) const;

    std::unordered_map<void*, TargetState> targets_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority
    std::vector<std::unique_ptr<TimerEntry>> timers_;    // scheduling order
    int iterating_ = 0;
    bool dirty_ = false;
    unsigned long long frame_ = 0;
    unsigned long long arrival_ = 0;
};

} // namespace engine
