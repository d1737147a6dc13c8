#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

// Per target: paused flag and how many live entries refer to it.
struct Scheduler::TargetState {
    bool paused = false;
    std::size_t entries = 0;
};

// Entries point at their target's state (map nodes do not move). The pointer is only
// followed while the entry is not removed: removing a target's last entry may erase it.
struct Scheduler::UpdateEntry {
    void* target = nullptr;
    TargetState* state = nullptr;
    int priority = 0;
    unsigned long long arrival = 0;
    unsigned long long addedFrame = 0;
    Callback callback;
    bool removed = false;
};

struct Scheduler::TimerEntry {
    void* target = nullptr;
    TargetState* state = nullptr;
    std::string key;
    Callback callback;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;     // further calls after the first
    unsigned fired = 0;
    double elapsed = 0;      // double: 60 steps of 1/60 reach 1 s (in float they fall short)
    bool delayDone = false;  // true when there is no delay to wait for
    unsigned long long addedFrame = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::stateFor(void* target) { return targets_[target]; }

void Scheduler::releaseState(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (it->second.entries > 0) --it->second.entries;
    // A target's next entry takes its paused flag from its own schedule call, so a
    // target without entries has nothing worth keeping.
    if (it->second.entries == 0) targets_.erase(it);
}

Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    for (const auto& entry : updates_) {
        if (!entry->removed && entry->target == target) return entry.get();
    }
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, void* target) const {
    for (const auto& entry : timers_) {
        if (!entry->removed && entry->target == target && entry->key == key) return entry.get();
    }
    return nullptr;
}

// --- per-frame updates -------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    unscheduleUpdate(target);
    TargetState& state = stateFor(target);
    state.paused = paused;
    ++state.entries;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->state = &state;
    entry->priority = priority;
    entry->arrival = arrival_++;
    entry->addedFrame = iterating_ ? frame_ : 0;
    entry->callback = std::move(callback);
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    if (iterating_) {
        // Inserting would disturb the loop's indices: append now, sort at compaction.
        updates_.push_back(std::move(entry));
        dirty_ = true;
    } else {
        updates_.insert(pos, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    UpdateEntry* entry = findUpdate(target);
    if (!entry) return;
    // The entry (and its callback) lives until compaction: it may be running right now.
    entry->removed = true;
    dirty_ = true;
    releaseState(target);
    if (!iterating_) compact();
}

bool Scheduler::isUpdateScheduled(void* target) const { return findUpdate(target) != nullptr; }

// --- timers ------------------------------------------------------------------------------

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    unschedule(key, target);
    TargetState& state = stateFor(target);
    if (target) state.paused = paused;
    ++state.entries;
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->state = &state;
    entry->key = key;
    entry->callback = std::move(callback);
    entry->interval = std::max(0.0f, interval);
    entry->delay = std::max(0.0f, delay);
    entry->repeat = repeat;
    entry->delayDone = entry->delay <= 0;
    entry->addedFrame = iterating_ ? frame_ : 0;
    timers_.push_back(std::move(entry));
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TimerEntry* entry = findTimer(key, target);
    if (!entry) return;
    entry->removed = true;
    dirty_ = true;
    releaseState(target);
    if (!iterating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const { return findTimer(key, target) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    if (targets_.find(target) == targets_.end()) return;
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) entry->removed = true;
    }
    for (auto& entry : timers_) {
        if (!entry->removed && entry->target == target) entry->removed = true;
    }
    targets_.erase(target);
    dirty_ = true;
    if (!iterating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : updates_) entry->removed = true;
    for (auto& entry : timers_) entry->removed = true;
    targets_.clear();
    dirty_ = true;
    if (!iterating_) compact();
}

// --- pausing -----------------------------------------------------------------------------

// Only targets with entries have state: every schedule call sets the paused flag from
// its own argument, so a pause of a target without entries would never be read.
void Scheduler::pauseTarget(void* target) {
    if (!target || targets_.empty()) return;
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (targets_.empty()) return;
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// --- running -----------------------------------------------------------------------------

void Scheduler::update(float dt) {
    runUpdates(dt);
    runTimers(dt);
}

void Scheduler::runUpdates(float dt) {
    ++frame_;
    ++iterating_;
    std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        UpdateEntry* entry = updates_[i].get();
        if (entry->removed || entry->addedFrame == frame_ || entry->state->paused) continue;
        // Copy: the callback may unschedule (and so clear) itself while running.
        Callback callback = entry->callback;
        if (callback) callback(dt);
    }
    --iterating_;
    if (!iterating_) compact();
}

void Scheduler::runTimers(float dt) {
    ++iterating_;
    std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TimerEntry* entry = timers_[i].get();
        if (entry->removed || (entry->addedFrame != 0 && entry->addedFrame >= frame_)) continue;
        if (entry->state->paused) continue;
        entry->elapsed += dt;
        // Fires once per reached threshold, keeping the remainder; an interval of 0
        // fires once per frame. A callback can remove its own timer: re-check each time.
        bool firedThisFrame = false;
        while (!entry->removed) {
            float threshold = entry->delayDone ? entry->interval : entry->delay;
            if (entry->elapsed < threshold) break;
            if (threshold <= 0 && firedThisFrame) break;
            entry->elapsed -= threshold;
            entry->delayDone = true;
            firedThisFrame = true;
            bool last = entry->repeat != REPEAT_FOREVER && entry->fired >= entry->repeat;
            ++entry->fired;
            Callback callback = entry->callback;
            if (last) {
                // Removed before the call so the callback may schedule the key again.
                entry->removed = true;
                dirty_ = true;
                releaseState(entry->target);
            }
            if (callback) callback(threshold <= 0 ? dt : threshold);
            if (threshold <= 0) entry->elapsed = 0;
            // Removed or paused from inside the callback: stop here.
            if (entry->removed || entry->state->paused) break;
        }
    }
    --iterating_;
    if (!iterating_) compact();
}

void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Moved out first: destroying callbacks may release nodes that unschedule in turn.
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<TimerEntry>> deadTimers;
    auto splitUpdates = std::stable_partition(updates_.begin(), updates_.end(),
                                              [](const std::unique_ptr<UpdateEntry>& e) { return !e->removed; });
    for (auto it = splitUpdates; it != updates_.end(); ++it) deadUpdates.push_back(std::move(*it));
    updates_.erase(splitUpdates, updates_.end());
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                         return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
                     });
    auto splitTimers = std::stable_partition(timers_.begin(), timers_.end(),
                                             [](const std::unique_ptr<TimerEntry>& e) { return !e->removed; });
    for (auto it = splitTimers; it != timers_.end(); ++it) deadTimers.push_back(std::move(*it));
    timers_.erase(splitTimers, timers_.end());
}

std::size_t Scheduler::updateCount() const {
    return static_cast<std::size_t>(std::count_if(updates_.begin(), updates_.end(),
                                                  [](const std::unique_ptr<UpdateEntry>& e) { return !e->removed; }));
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(),
                                                  [](const std::unique_ptr<TimerEntry>& e) { return !e->removed; }));
}

} // namespace engine
