#pragma once
// The in-process stand-in for the Java host. Without a JVM, every static Java method
// lookup of JavaCall goes here: the desktop host and tests register methods by
// (class path, method name, JNI signature) with a handler that receives the call's
// arguments as Values and answers a Value. Anything not registered is "not found".

#include "engine/base/Value.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace engine {

class HostRegistry {
public:
    using Handler = std::function<Value(const ValueVector& args)>;
    // Sees every call attempt, found or not (a fake host records them all).
    using CallObserver = std::function<void(const std::string& classPath, const std::string& method,
                                            const std::string& signature, const ValueVector& args, bool found)>;

    static HostRegistry& instance();

    void registerMethod(const std::string& classPath, const std::string& method, const std::string& signature,
                        Handler handler);
    void unregisterMethod(const std::string& classPath, const std::string& method, const std::string& signature);
    bool hasMethod(const std::string& classPath, const std::string& method, const std::string& signature) const;

    // Runs the registered handler (outside the registry's lock, so handlers may call
    // back into the registry). Answers false, leaving `result` null, when not found.
    bool invoke(const std::string& classPath, const std::string& method, const std::string& signature,
                const ValueVector& args, Value& result) const;

    void setCallObserver(CallObserver observer);

    // Removes every method and the observer.
    void clear();

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, Handler> methods_;
    CallObserver observer_;
};

} // namespace engine
