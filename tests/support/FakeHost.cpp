/*
 * Keeps a log of the library's host calls by hooking into the shared HostRegistry. A call observer
 * feeds one list with the calls, and the optional bridge handler feeds a second list with message
 * texts, so a bridge call reaches both. One mutex guards the two lists, and the readers hand out
 * copies. Prepared answers live in the registry itself, while messages from host to engine are
 * queued for the engine thread.
 */
#include "tests/support/FakeHost.h"

#include "engine/input/Input.h"

namespace harness {

FakeHost::FakeHost(bool withBridge) {
    engine::HostRegistry& registry = engine::HostRegistry::instance();
    // Clearing first drops methods registered before this host. The lambdas below capture this, so
    // the destructor has to clear the registry before the object is gone.
    registry.clear();
    registry.setCallObserver([this](const std::string& classPath, const std::string& method,
                                    const std::string& signature, const engine::ValueVector& args, bool found) {
        record(classPath, method, signature, args, found);
    });
    if (withBridge) {
        registry.registerMethod(kBridgeClass, kBridgeMethod, kBridgeSignature, [this](const engine::ValueVector& args) {
            std::lock_guard<std::mutex> lock(mutex_);
            // A call without arguments is kept as an empty text, so the number of messages still
            // matches the number of bridge calls.
            bridgeMessages_.push_back(args.empty() ? std::string() : args[0].asString());
            return engine::Value();
        });
    }
}

FakeHost::~FakeHost() { engine::HostRegistry::instance().clear(); }

void FakeHost::answer(const std::string& classPath, const std::string& method, const std::string& signature,
                      engine::Value result) {
    engine::HostRegistry::instance().registerMethod(classPath, method, signature,
                                                    [result](const engine::ValueVector&) { return result; });
}

void FakeHost::on(const std::string& classPath, const std::string& method, const std::string& signature,
                  engine::HostRegistry::Handler handler) {
    // The handler runs without mutex_ being taken here, so state it shares with the test needs its
    // own guarding if calls come from other threads.
    engine::HostRegistry::instance().registerMethod(classPath, method, signature, std::move(handler));
}

void FakeHost::remove(const std::string& classPath, const std::string& method, const std::string& signature) {
    engine::HostRegistry::instance().unregisterMethod(classPath, method, signature);
}

void FakeHost::record(const std::string& classPath, const std::string& method, const std::string& signature,
                      const engine::ValueVector& args, bool found) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({classPath, method, signature, args, found});
}

std::vector<FakeHost::Call> FakeHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<FakeHost::Call> FakeHost::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

// Takes no lock itself: callsTo() locks mutex_, and a std::mutex must not be locked twice by one
// thread.
int FakeHost::countCalls(const std::string& method) const { return static_cast<int>(callsTo(method).size()); }

std::vector<std::string> FakeHost::bridgeMessages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bridgeMessages_;
}

void FakeHost::clearRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    bridgeMessages_.clear();
}

void FakeHost::deliver(std::function<void()> message) {
    if (message) engine::input::postToEngineThread(std::move(message));
}

} // namespace harness
