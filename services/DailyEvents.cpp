/*
 * Counts lives against a clock and keeps the daily mission list, sign-in day and spin count in
 * UserData. timer_ holds the moment the next life is due; the constructor and getTimeToAddLife run
 * calculateLife, which moves timer_ forward and passes the new count to setCurrentLife for capping
 * and storing. Timer, lives, maximum and mission list are also held in memory, while mission
 * flags, sign-in and spin data are read from UserData when asked for. A new day is noticed when a
 * method compares the stored UTC date with today's.
 */
#include "services/DailyEvents.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "services/FbRemoteConfig.h"
#include "services/UserData.h"
#include "services/Utils.h"

#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <random>

namespace {

const char* const kTimer = "k3Piu3vQ56p8qoIz";
const char* const kLives = "kidsHsSDLad9al9k";
const char* const kMax = "hods8k344cqDLaa9";
const char* const kMissionDay = "sdafh94qw3fdglas";
const char* const kMissionList = "8lkjfds743ncxfds";
const char* const kMissionFlagSuffix = "65Afg347gkjdfhk";
const char* const kSignInDayNumber = "a8pvyeD637ac9ijw";
const char* const kSignInDayOfMonth = "z5KPLa8D637anMtc";
const char* const kSpinYear = "klatasvGFD8889oi";
const char* const kSpinDayOfYear = "H7F854dfso978ipK";
const char* const kSpinCount = "56Hkqpa79fda08lb";

const int kLifePeriod = 1800;
const int kDayWeight = 2592000;
const int kMissionPool = 19;
const int kMissionsPerDay = 7;

DailyEvents* instance = nullptr;

std::tm utcNow() { return engine::clock::utc(engine::clock::now()); }

int readInt(const char* key, int defaultValue) { return UserData::share()->get<int>(key, defaultValue); }

void storeInt(const char* key, int value) { UserData::share()->write_string(key, intToStr(value)); }

std::string missionFlagKey(int index) { return intToStr(index) + kMissionFlagSuffix; }

// A number of the stored list as an int: any JSON number, clamped to the int range
// (a converted number outside it would be undefined), fractions cut toward zero.
int missionNumber(const rapidjson::Value& element) {
    if (element.IsInt()) return element.GetInt();
    const double number = element.GetDouble();
    if (std::isnan(number)) return 0;
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(number);
}

} // namespace

DailyEvents* DailyEvents::share() {
    if (!instance) instance = new DailyEvents();
    return instance;
}

void DailyEvents::resetForTests() {
    delete instance;
    instance = nullptr;
}

DailyEvents::DailyEvents() {
    timer_ = readInt(kTimer, 0);
    lives_ = readInt(kLives, 5);
    max_ = readInt(kMax, 5);
    // Needs the three fields loaded above: it credits the lives that came due while the game was
    // closed.
    calculateLife();
    initDailyMission();
}

// A day weighs far more than its 86400 seconds, so a timer set yesterday is long past due after
// UTC midnight. Set at 23:50 for 1800 units ahead, it is 2504400 units overdue at 00:00, worth
// 1392 lives, which setCurrentLife cuts to the maximum. Day 365 gives about 946 million, well
// inside int.
int DailyEvents::getCurrentTime() {
    const std::tm t = utcNow();
    return t.tm_yday * kDayWeight + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

// The life due at timer_ counts as well as the full periods since, hence the + 1. With timer_
// 10000 and the clock at 14000, elapsed is 4000 and periods 2: three lives are added and timer_
// becomes 15400. The timer is set first because setCurrentLife may replace it with a fresh
// countdown.
void DailyEvents::calculateLife() {
    const int elapsed = getCurrentTime() - timer_;
    if (elapsed < 0) return;
    const int periods = elapsed / kLifePeriod;
    setTimeToAddLife(timer_ + (periods + 1) * kLifePeriod);
    setCurrentLife(lives_ + periods + 1);
}

void DailyEvents::setCurrentLife(int lives) {
    // With max_ at 10 the count is pinned in memory; neither the count nor the timer is stored.
    if (max_ == 10) {
        lives_ = 10;
        return;
    }
    if (lives > max_) {
        setTimeToAddLife(getCurrentTime() + kLifePeriod);
        lives = max_;
    }
    if (lives_ > max_) lives_ = max_;
    int current = lives_;
    if (getBonusLifeMax() >= Utils::getMaxLifeRemoveLife()) {
        lives_ = 10;
        current = 10;
    }
    // Taking a life from a full count starts the countdown.
    if (current == max_) setTimeToAddLife(getCurrentTime() + kLifePeriod);
    lives_ = lives;
    storeInt(kLives, lives_);
}

int DailyEvents::getCurrentLife() {
    // A maximum lowered by setBonusLifeMax takes effect on the count here, at the next read.
    if (lives_ > max_) lives_ = max_;
    if (getBonusLifeMax() >= Utils::getMaxLifeRemoveLife()) {
        lives_ = 10;
        return 10;
    }
    return lives_;
}

int DailyEvents::getBonusLifeMax() {
    // getDefaultLife also gives 0 until the remote configuration is loaded, so 999 is returned
    // then too.
    if (FbRemoteConfig::shared()->getDefaultLife() == 0) return 999;
    return readInt(kMax, 5);
}

void DailyEvents::setBonusLifeMax(int max) {
    max_ = max;
    storeInt(kMax, max_);
}

int DailyEvents::getTimeToAddLife() {
    const int now = getCurrentTime();
    // The result uses the timer as it stood on entry: a call that finds a life due returns zero or
    // less, and the next call shows the new countdown.
    const int t0 = timer_;
    // After New Year the clock restarts near 0: pull a far timer back in (memory only).
    if (timer_ > now + kLifePeriod) timer_ = now + kLifePeriod;
    if (getCurrentLife() < getBonusLifeMax()) calculateLife();
    return t0 - now;
}

void DailyEvents::setTimeToAddLife(int timer) {
    timer_ = timer;
    storeInt(kTimer, timer_);
}

// 125 gives "2:05" and 3700 gives "61:40", as there is no hour part. Negative input gives "0:00".
std::string DailyEvents::convertSecondToMinute(int seconds) {
    int minutes = seconds / 60;
    if (seconds < -59) minutes = 0;
    int rest = seconds - 60 * (seconds / 60);
    if (rest < 0) rest = 0;
    return intToStr(minutes) + ":" + (rest <= 9 ? "0" : "") + intToStr(rest);
}

void DailyEvents::initDailyMission() {
    const int today = utcNow().tm_yday;
    const int stored = readInt(kMissionDay, 0);
    // A new day, or the first day of a year after a draw late in the previous one.
    if (stored < today || (today == 0 && stored > 360)) {
        missions_.clear();
        std::vector<int> pool;
        for (int i = 0; i < kMissionPool; ++i) pool.push_back(i);
        for (int n = 0; n < kMissionsPerDay; ++n) {
            std::uniform_int_distribution<int> pick(0, static_cast<int>(pool.size()) - 1);
            const int at = pick(engine::random::engine());
            missions_.push_back(pool[static_cast<size_t>(at)]);
            // Removing the drawn number keeps the seven missions distinct, each from 0 to 18.
            pool.erase(pool.begin() + at);
        }
        saveDailyMissionList();
        // Clears indices 0 to 7, the range the flag methods accept; getTotalMissionComplete counts
        // 0 to 6.
        for (int i = 0; i <= 7; ++i) UserData::share()->write<bool>(missionFlagKey(i), false);
        storeInt(kMissionDay, today);
        return;
    }
    if (!missions_.empty()) return;
    const std::string text = UserData::share()->get<std::string>(kMissionList, "");
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return;
    for (const auto& element : doc.GetArray()) {
        if (element.IsNumber()) missions_.push_back(missionNumber(element));
    }
}

void DailyEvents::saveDailyMissionList() {
    std::string text = "[";
    for (size_t i = 0; i < missions_.size(); ++i) {
        if (i) text += ",";
        text += intToStr(missions_[i]);
    }
    text += "]";
    UserData::share()->write<std::string>(kMissionList, text);
}

void DailyEvents::saveDailyMissionCompleted(int index, bool completed) {
    if (index < 0 || index > 7) return;
    UserData::share()->write<bool>(missionFlagKey(index), completed);
}

bool DailyEvents::isDailyMissionCompleted(int index) {
    if (index < 0 || index > 7) return false;
    return UserData::share()->get<bool>(missionFlagKey(index), false);
}

int DailyEvents::getMissionAtIndex(int index) {
    // The list may be empty, for instance when the stored text did not parse; -1 then stands for
    // no mission.
    if (index < 0 || index >= static_cast<int>(missions_.size())) return -1;
    return missions_[static_cast<size_t>(index)];
}

int DailyEvents::getTotalMissionComplete() {
    int done = 0;
    for (int i = 0; i < kMissionsPerDay; ++i) done += isDailyMissionCompleted(i) ? 1 : 0;
    return done;
}

bool DailyEvents::isDailySignInBonus() {
    const int today = utcNow().tm_mday;
    const int stored = readInt(kSignInDayOfMonth, 0);
    if (stored < today) return true;
    // First of a month after a claim late in the previous one.
    if (today == 1 && stored >= 26) {
        setSignInBonusDayNumber(0);
        // Storing 0 makes further calls today return true through the first test, without
        // resetting the day number again, until setDailySignInBonusDay stores 1.
        storeInt(kSignInDayOfMonth, 0);
        return true;
    }
    return false;
}

void DailyEvents::setDailySignInBonusDay() { storeInt(kSignInDayOfMonth, utcNow().tm_mday); }

int DailyEvents::getSignInBonusDayNumber() { return readInt(kSignInDayNumber, 0); }

void DailyEvents::setSignInBonusDayNumber(int day) {
    if (day < 0 || day > 30) return;
    storeInt(kSignInDayNumber, day);
}

int DailyEvents::getDailySpin() {
    const std::tm t = utcNow();
    const int year = readInt(kSpinYear, 0);
    const int day = readInt(kSpinDayOfYear, 0);
    // A new day when the stored (year, day of year) lies before today's, New Year
    // included.
    const bool earlier = year < t.tm_year || (year == t.tm_year && day < t.tm_yday);
    // The old count is left in storage; setDailySpin replaces it together with the date.
    if (earlier) return 0;
    return readInt(kSpinCount, 0);
}

void DailyEvents::setDailySpin(int count) {
    const std::tm t = utcNow();
    storeInt(kSpinYear, t.tm_year);
    storeInt(kSpinDayOfYear, t.tm_yday);
    storeInt(kSpinCount, count);
}
