/*
 * Brackets each test with an engine reset on both sides and gives it a private writable directory,
 * made in SetUp and deleted in TearDown.
 */
#include "support/EngineTest.h"

#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

void EngineTest::SetUp() {
    // Must precede the path setup below, because the reset covers the file services too.
    harness::resetEngine();
    harness::pinSeams();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fixtureRoot());
    char pattern[] = "/tmp/engine-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr) << "cannot create a temporary directory";
    writableDir_ = std::string(made) + "/";
    files->setWritablePath(writableDir_);
}

void EngineTest::TearDown() {
    harness::resetEngine();
    // Still empty if SetUp stopped at the mkdtemp assertion, so nothing is deleted then.
    if (!writableDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(writableDir_, ignored);
    }
}

std::string EngineTest::fixtureRoot() const { return std::string(GAME_FIXTURES_DIR) + "/"; }
