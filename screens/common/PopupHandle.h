#pragma once
// A checked handle on a popup for callbacks that run later (a rewarded video's outcome,
// a delayed step): get() answers the popup while it exists and is on a running scene,
// else nullptr, so a late callback grants nothing and touches no freed memory.

#include <memory>

// Lives exactly as long as its popup; handles watch it.
using PopupAliveToken = std::shared_ptr<const int>;
inline PopupAliveToken makePopupAliveToken() { return std::make_shared<const int>(0); }

template <typename T>
class PopupHandle {
public:
    PopupHandle() = default;
    PopupHandle(T* popup, const PopupAliveToken& token) : popup_(popup), alive_(token) {}

    // The popup, or nullptr once it is destroyed or off the running scene.
    T* get() const {
        if (!popup_ || alive_.expired()) return nullptr;
        return popup_->isRunning() ? popup_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* popup_ = nullptr;
    std::weak_ptr<const int> alive_;
};
