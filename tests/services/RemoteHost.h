/*
 * Answers the remote configuration calls of the code under test from maps that a test fills in.
 * The constructor registers one handler per Java method, and each handler reads the members when
 * it is called, so a test can change values or the loaded state between two calls. A key that was
 * never set gives 0, an empty string or false.
 */
#pragma once
// A fake Java host with Firebase remote configuration for the services tests.

#include "support/FakeHost.h"

#include <map>
#include <string>

namespace services_test {

class RemoteHost {
public:
    static constexpr const char* kFirebase = "com/kovira/lib/KvFireBase";

    // The handlers capture this, so they must not be called once the object is gone, and they do
    // not follow it into a copy.
    explicit RemoteHost(bool loaded = true) : host_(false) {
        host_.on(kFirebase, "isLoadedSuccess", "()Z", [this](const engine::ValueVector&) {
            return engine::Value(loaded_);
        });
        host_.on(kFirebase, "getDouble", "(Ljava/lang/String;)D", [this](const engine::ValueVector& args) {
            auto it = numbers_.find(args.empty() ? "" : args[0].asString());
            return engine::Value(it == numbers_.end() ? 0.0 : it->second);
        });
        host_.on(kFirebase, "getString", "(Ljava/lang/String;)Ljava/lang/String;",
                 [this](const engine::ValueVector& args) {
                     auto it = texts_.find(args.empty() ? "" : args[0].asString());
                     return engine::Value(it == texts_.end() ? std::string() : it->second);
                 });
        host_.on(kFirebase, "getBoolean", "(Ljava/lang/String;)Z", [this](const engine::ValueVector& args) {
            auto it = bools_.find(args.empty() ? "" : args[0].asString());
            return engine::Value(it != bools_.end() && it->second);
        });
        // The argument replaces the member's initial true; handlers see it because they look at
        // loaded_ only when called.
        loaded_ = loaded;
    }

    void setLoaded(bool loaded) { loaded_ = loaded; }
    void number(const std::string& key, double value) { numbers_[key] = value; }
    void text(const std::string& key, const std::string& value) { texts_[key] = value; }
    void flag(const std::string& key, bool value) { bools_[key] = value; }
    harness::FakeHost& host() { return host_; }

private:
    harness::FakeHost host_;
    bool loaded_ = true;
    std::map<std::string, double> numbers_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, bool> bools_;
};

} // namespace services_test
