#pragma once
// A fresh run for each services test: engine services reset, a temporary writable
// directory, the game's singletons dropped, the clock pinned, rand() scripted.

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ServicesReset.h"
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace services_test {

// 2026-03-10 12:00:00 UTC, a Tuesday, day of the year 68.
constexpr std::time_t kSomeDay = 1773144000;

// Epoch seconds of a UTC calendar time.
inline std::time_t utcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

void resetGameSingletons();

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the director a 720x1280 design view over a frame of the given pixels.
    void installView(float frameWidth = 720, float frameHeight = 1280);
    std::string writable() const { return writable_; }
    std::string saveFilePath() const { return writable_ + "com_ro_vel.xml"; }
    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, const std::string& text);

private:
    std::string writable_;
};

} // namespace services_test
