#pragma once
// The tests' stand-in for the Android Java host, over the engine's HostRegistry.
//
// While a FakeHost lives it sees every static Java call the library makes (found or
// not), answers the methods a test registers, and records every bridge message sent
// to "com/kovira/ndkwrapper/AndroidNDKHelper" "ReceiveCppMessage". Destroying it
// clears the registry, so the next test starts with no host at all.

#include "engine/base/Value.h"
#include "engine/services/HostRegistry.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace harness {

class FakeHost {
public:
    static constexpr const char* kBridgeClass = "com/kovira/ndkwrapper/AndroidNDKHelper";
    static constexpr const char* kBridgeMethod = "ReceiveCppMessage";
    static constexpr const char* kBridgeSignature = "(Ljava/lang/String;)V";

    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        engine::ValueVector args;
        bool found = false;  // false: the library asked for a method the host does not have
    };

    // With `withBridge`, the bridge receiver is registered (a host is present).
    explicit FakeHost(bool withBridge = true);
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Registers a method answering a fixed value (a null Value for void methods).
    void answer(const std::string& classPath, const std::string& method, const std::string& signature,
                engine::Value result = engine::Value());
    // Registers a method with a handler of its own.
    void on(const std::string& classPath, const std::string& method, const std::string& signature,
            engine::HostRegistry::Handler handler);
    void remove(const std::string& classPath, const std::string& method, const std::string& signature);

    // Every call, in order (copies: calls may come from other threads).
    std::vector<Call> calls() const;
    // Calls of one method name (any class and signature).
    std::vector<Call> callsTo(const std::string& method) const;
    int countCalls(const std::string& method) const;
    // The JSON texts received by the bridge, in order.
    std::vector<std::string> bridgeMessages() const;
    void clearRecords();

    // Delivers a host message (for example a call of the bridge receiver) as the host
    // does: handed to the engine thread, it runs at the start of the next frame
    // (engine::input::postToEngineThread); step the director once to see its effect.
    void deliver(std::function<void()> message);

private:
    void record(const std::string& classPath, const std::string& method, const std::string& signature,
                const engine::ValueVector& args, bool found);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::vector<std::string> bridgeMessages_;
};

} // namespace harness
