/*
 * Gives each services test a fresh start and cleans up after it. SetUp resets the engine, makes a
 * temporary directory and points the file services at it, then drops the game's singletons and
 * pins the clock. TearDown drops the singletons again, resets the engine and deletes the
 * directory. Tests also call the singleton reset in mid-test to imitate a restart, so it leaves
 * the files on disk alone.
 */
#include "ServicesFixture.h"

#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/MConfig.h"
#include "services/SaveXml.h"
#include "services/Sound.h"
#include "services/TextManager.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include "support/EngineHarness.h"

#include <fstream>
#include <sstream>

namespace services_test {

void resetGameSingletons() {
    SaveXml::destroyInstance();
    UserData::resetForTests();
    UserData::setEncoderForTests(nullptr);
    DailyEvents::resetForTests();
    FbRemoteConfig::resetForTests();
    Sound::resetForTests();
    MConfig::getInstance()->clear();
    VisibleRect::s_visibleRect = engine::Rect();
}

void ServicesTest::SetUp() {
    harness::resetEngine();
    harness::pinSeams(); // seeded randomness; the clock is pinned to our own day below
    char dir[] = "/tmp/services_test_XXXXXX";
    // mkdtemp writes the final name into the array, so it cannot be a string literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    // File names are appended directly, so the slash must be there.
    writable_ = std::string(dir) + "/";
    engine::FileUtils::getInstance()->setWritablePath(writable_);
    engine::SettingsStore::getInstance()->reset();
    resetGameSingletons();
    engine::clock::pin(kSomeDay);
}

void ServicesTest::TearDown() {
    resetGameSingletons();
    harness::resetEngine();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
}

void ServicesTest::installView(float frameWidth, float frameHeight) {
    engine::GLView* view = engine::GLView::create("test");
    view->setFrameSize(frameWidth, frameHeight);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    engine::Director::getInstance()->setOpenGLView(view);
}

std::string ServicesTest::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ServicesTest::writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace services_test
