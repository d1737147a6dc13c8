/*
 * Returns the process-wide state of the engine and the platform library to a known start around
 * each test, and turns raw bridge traffic into values that tests can compare. SetUp resets the
 * services first and then installs a new fake host and log sink; TearDown removes those before
 * resetting again. A simulated host message is built as JSON, queued on the fake host, passed to
 * the exported receiver and handled in an engine step. The captures and the Config guard work by
 * scope: they take over in the constructor and restore in the destructor.
 */
#include "PlatformTestSupport.h"
#include "FakeJavaString.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ServicesReset.h"
#include "engine/services/SettingsStore.h"
#include "platform/KvAdsManager.h"
#include "platform/KvFacebook.h"
#include "platform/KvGame.h"
#include "platform/KvGameServices.h"
#include "platform/KvPlatform.h"
#include "platform/NDKHelper.h"

#include <jansson.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform_test {

// Text that does not parse still gives an entry, with an empty name and the raw text, so the
// result has one entry per received message and indexes line up.
std::vector<Message> parseMessages(const std::vector<std::string>& raw) {
    std::vector<Message> out;
    for (const std::string& text : raw) {
        Message message;
        message.raw = text;
        json_error_t error;
        json_t* root = json_loads(text.c_str(), 0, &error);
        if (root) {
            json_t* name = json_object_get(root, "calling_method_name");
            if (json_is_string(name)) message.name = json_string_value(name);
            json_t* params = json_object_get(root, "calling_method_params");
            // Distinguishes a missing key from an explicit JSON null, which both leave params
            // null.
            message.hasParams = params != nullptr;
            message.params = NDKHelper::getValueFromJson(params);
            // The name and params pointers are borrowed from root, so root is released only after
            // both have been converted.
            json_decref(root);
        }
        out.push_back(std::move(message));
    }
    return out;
}

std::vector<std::string> names(const std::vector<Message>& messages) {
    std::vector<std::string> out;
    for (const Message& m : messages) out.push_back(m.name);
    return out;
}

void deliverToReceiver(const std::string& jsonText) { fake_jni::deliverToReceiver(engine::utf8ToUtf16(jsonText)); }

// paramsJson is pasted in as JSON, so a text parameter must bring its own quotes, and the name is
// not escaped. Empty paramsJson leaves the key out altogether.
std::string hostMessage(const std::string& name, const std::string& paramsJson) {
    std::string text = "{\"calling_method_name\":\"" + name + "\"";
    if (!paramsJson.empty()) text += ",\"calling_method_params\":" + paramsJson;
    return text + "}";
}

// ---- captures ----

StderrCapture::StderrCapture() {
    char pattern[] = "/tmp/platform-stderr-XXXXXX";
    const int fd = mkstemp(pattern);
    // mkstemp has replaced the X characters in pattern by now, so the real name can be stored.
    path_ = pattern;
    // Output buffered earlier is flushed to the real standard error before fd 2 is switched, or it
    // would end up in the capture.
    std::fflush(stderr);
    saved_ = dup(2);
    dup2(fd, 2);
    close(fd);
}

StderrCapture::~StderrCapture() {
    // The flush must come before fd 2 is restored, so that pending text goes to the file and not
    // to the terminal.
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::remove(path_.c_str());
}

std::string StderrCapture::text() {
    std::fflush(stderr);
    // The file is opened anew and read from its start, so repeated calls return everything so far
    // and do not move the writer's position.
    std::ifstream in(path_);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TempDir::TempDir() {
    char pattern[] = "/tmp/platform-test-XXXXXX";
    path_ = std::string(mkdtemp(pattern)) + "/";
}

TempDir::~TempDir() {
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) {
        // Leaving a temporary directory behind is harmless.
    }
}

// ---- fixture ----

void PlatformTest::SetUp() {
    engine::resetServicesForTests();
    engine::Director::getInstance()->reset();
    writable = std::make_unique<TempDir>();
    engine::FileUtils::getInstance()->setWritablePath(writable->path());
    engine::SettingsStore::getInstance()->reset();
    NDKHelper::reset();
    KvAdsManager::resetForTests();
    KvGame::resetForTests();
    KvGameServices::resetForTests();
    KvFacebook::resetForTests();
    KvPlatform::getInstance()->resetForTests();
    host = std::make_unique<harness::FakeHost>();
    // The sink is installed last, so log lines from the resets above do not land in logLines.
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
}

void PlatformTest::TearDown() {
    // The sink holds a pointer to this fixture, so it is removed before anything else is torn
    // down.
    engine::setLogSink(nullptr);
    host.reset();
    KvAdsManager::resetForTests();
    NDKHelper::reset();
    engine::Director::getInstance()->reset();
    engine::resetServicesForTests();
    writable.reset();
}

std::vector<std::string> PlatformTest::logTexts() const {
    std::vector<std::string> out;
    for (const Message& m : messages()) {
        if (m.name != "myLog") continue;
        const engine::ValueMap& params = m.params.asValueMap();
        out.push_back(params.at("logType").asString() + ":" + params.at("logMessage").asString());
    }
    return out;
}

void PlatformTest::deliver(const std::string& name, const std::string& paramsJson) {
    const std::string text = hostMessage(name, paramsJson);
    // The text is captured by value because the closure runs on the fake host's terms and must own
    // what it delivers.
    host->deliver([text] { deliverToReceiver(text); });
    // The host hands messages to the engine thread; they run at the start of the next frame.
    engine::Director::getInstance()->step(1.0f / 64);
}

} // namespace platform_test

#include "platform/Config.h"

namespace platform_test {

namespace {
// Saving and restoring pair the settings by their position in this list, so the order must be the
// same in both. A text setting that is not listed here would keep a test's change for the tests
// that follow.
std::vector<std::string*> configTexts() {
    return {&Config::GAME_PACKAGE_NAME,     &Config::APP_NAME,           &Config::ADS_BANNER_POSITION,
            &Config::ADMOB_BANNER_ID,       &Config::ADMOB_INTERSTITIAL_ID, &Config::ADMOB_REWARD_AD_ID,
            &Config::ADMOB_NATIVE_ID,       &Config::MOPUB_BANNER_ID,    &Config::MOPUB_INTERSTITIAL_ID,
            &Config::MOPUB_REWARD_AD_ID,    &Config::STORE_LINK_PREFIX};
}
} // namespace

ConfigGuard::ConfigGuard() : showLog_(Config::SHOW_LOG) {
    for (std::string* text : configTexts()) texts_.push_back(*text);
}

ConfigGuard::~ConfigGuard() {
    std::vector<std::string*> targets = configTexts();
    for (size_t i = 0; i < targets.size(); ++i) *targets[i] = texts_[i];
    Config::SHOW_LOG = showLog_;
}

} // namespace platform_test
