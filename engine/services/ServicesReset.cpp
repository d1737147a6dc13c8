/*
 * Resets the shared services one after another so that state from one test does not reach the
 * next, including the GL context attributes held by AppDelegate.
 */
#include "engine/services/ServicesReset.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/services/AppDelegate.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostRegistry.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/UrlOpener.h"

namespace engine {

void resetServicesForTests() {
    FileUtils::getInstance()->reset();
    // Forgets only the values in memory; the next access loads the store file again.
    SettingsStore::getInstance()->reset();
    AudioEngine::reset();
    HostRegistry::instance().clear();
    UrlOpener::reset();
    network::HttpClient::getInstance()->reset();
    setLogSink(nullptr);
    random::reset();
    clock::reset();
    AppDelegate::setGLContextAttrs(GLContextAttrs());
}

} // namespace engine
