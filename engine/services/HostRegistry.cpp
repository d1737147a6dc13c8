/*
 * Keeps handlers in a map keyed by class path, method name and signature together, so Java
 * overloads differing only in signature stay separate entries. Registration, lookup and calls
 * share one mutex, and calls copy what they need under it before running foreign code. JavaCall
 * comes here whenever no JavaVM is set.
 */
#include "engine/services/HostRegistry.h"

namespace engine {

HostRegistry& HostRegistry::instance() {
    static HostRegistry registry;
    return registry;
}

void HostRegistry::registerMethod(const std::string& classPath, const std::string& method,
                                  const std::string& signature, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Registering the same triple again replaces the earlier handler.
    methods_[Key(classPath, method, signature)] = std::move(handler);
}

void HostRegistry::unregisterMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.erase(Key(classPath, method, signature));
}

bool HostRegistry::hasMethod(const std::string& classPath, const std::string& method,
                             const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods_.find(Key(classPath, method, signature));
    // An entry holding an empty handler counts as absent, which agrees with the answer invoke()
    // gives for it.
    return it != methods_.end() && it->second;
}

bool HostRegistry::invoke(const std::string& classPath, const std::string& method, const std::string& signature,
                          const ValueVector& args, Value& result) const {
    Handler handler;
    CallObserver observer;
    {
        // Copies keep both callables alive even if another thread unregisters or clears them
        // during the call.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = methods_.find(Key(classPath, method, signature));
        if (it != methods_.end()) handler = it->second;
        observer = observer_;
    }
    result = Value();
    // The observer runs before the handler, so it records the attempt even when the handler
    // throws.
    if (observer) observer(classPath, method, signature, args, static_cast<bool>(handler));
    if (!handler) return false;
    result = handler(args);
    return true;
}

void HostRegistry::setCallObserver(CallObserver observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void HostRegistry::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    methods_.clear();
    observer_ = nullptr;
}

} // namespace engine
