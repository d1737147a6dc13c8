#pragma once
// Shared pieces of the platform tests: a fixture that starts every test from the
// production state with a fresh fake host, readers for the bridge messages it saw,
// delivery of host messages through the real exported receiver, and captures of the
// engine log and of standard error.

#include "engine/base/Value.h"
#include "tests/support/FakeHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform_test {

// One bridge message as the host received it.
struct Message {
    std::string name;
    engine::Value params;  // null when the message had no "calling_method_params"
    bool hasParams = false;
    std::string raw;
};

// Parses the JSON texts the fake host received (jansson, like a host would).
std::vector<Message> parseMessages(const std::vector<std::string>& raw);

// The names alone, in order.
std::vector<std::string> names(const std::vector<Message>& messages);

// Calls Java_com_kovira_ndkwrapper_AndroidNDKHelper_CPPNativeCallHandler with a Java
// string of the text, through a minimal JNIEnv that serves the string functions.
void deliverToReceiver(const std::string& jsonText);

// A bridge message text {"calling_method_name": name, "calling_method_params": params}.
std::string hostMessage(const std::string& name, const std::string& paramsJson = std::string());

// Redirects fd 2 into a temporary file while alive.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string text();  // what was written so far

private:
    int saved_ = -1;
    std::string path_;
};

// A fresh temporary directory, removed with its content at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }  // ends with '/'

private:
    std::string path_;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Bridge messages received so far, parsed.
    std::vector<Message> messages() const { return parseMessages(host->bridgeMessages()); }
    std::vector<std::string> messageNames() const { return names(messages()); }
    // The "myLog" lines received so far, as "level:text".
    std::vector<std::string> logTexts() const;
    // Delivers a host message as the host does and runs the next frame, which handles it.
    void deliver(const std::string& name, const std::string& paramsJson = std::string());

    std::unique_ptr<harness::FakeHost> host;
    std::vector<std::string> logLines;  // the engine log while the test runs
    std::unique_ptr<TempDir> writable;
};

} // namespace platform_test

namespace platform_test {

// Saves every Config setting and puts it back at the end of the test.
class ConfigGuard {
public:
    ConfigGuard();
    ~ConfigGuard();

private:
    std::vector<std::string> texts_;
    bool showLog_;
};

} // namespace platform_test
