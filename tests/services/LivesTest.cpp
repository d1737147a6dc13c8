// Lives over the lives clock and the daily counters, with a pinned UTC clock.
#include "RemoteHost.h"
#include "ServicesFixture.h"

#include "services/DailyEvents.h"
#include "services/UserData.h"

#include <climits>
#include <memory>
#include <set>

namespace {

using services_test::RemoteHost;
using services_test::ServicesTest;
using services_test::utcTime;

// Drives lives, the daily spin, missions and the sign-in bonus by moving a pinned clock and
// looking at both the answers and the saved values. Tests write saved progress through UserData,
// then ask DailyEvents::share(), which works out what the passed time has earned. The object keeps
// some state in memory, such as the life timer, so resetForTests() stands for a new run: the next
// share() starts again from saved progress. For that reason values a run should find at its start
// are stored before share() is called. These constants are the saved keys of the timer, the life
// count and the maximum.
const char* const kTimer = "k3Piu3vQ56p8qoIz";
const char* const kLives = "kidsHsSDLad9al9k";
const char* const kMax = "hods8k344cqDLaa9";

// The lives clock of a UTC time: day of the year weighs 2592000 units.
int livesClock(int yday, int h, int m, int s) { return yday * 2592000 + h * 3600 + m * 60 + s; }

class Lives : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        remote_ = std::make_unique<RemoteHost>(); // after the fixture cleared the host registry
        remote_->number("default_life", 5);
        UserData::share()->Load();
    }
    void store(const char* key, int value) { UserData::share()->write<int>(key, value); }
    // The default of -100 is a value no test expects, so a key that was never written cannot pass
    // as a stored result.
    int stored(const char* key) { return UserData::share()->get<int>(key, -100); }
    // A constant: it does not follow the pinned clock. Tests that advance the clock add the passed
    // seconds themselves. Day 68 is 10 March 2026, as 31 + 28 + 9 days come before it.
    int now() { return livesClock(68, 12, 0, 0); } // the fixture's pinned day

    // Destroyed with the test object, after TearDown, so a test can change the remote values
    // through it for as long as it runs.
    std::unique_ptr<RemoteHost> remote_;
};

TEST_F(Lives, ClockOfTheSavedFormat) {
    EXPECT_EQ(DailyEvents::share()->getCurrentTime(), livesClock(68, 12, 0, 0));
    engine::clock::pin(utcTime(2026, 1, 1, 0, 0, 1));
    EXPECT_EQ(DailyEvents::share()->getCurrentTime(), 1);
    engine::clock::pin(utcTime(2026, 12, 31, 23, 59, 59));
    EXPECT_EQ(DailyEvents::share()->getCurrentTime(), livesClock(364, 23, 59, 59));
}

TEST_F(Lives, FirstRunIsFullWithTheCountdownStarted) {
    DailyEvents* lives = DailyEvents::share();
    EXPECT_EQ(lives->getCurrentLife(), 5);
    EXPECT_EQ(lives->getBonusLifeMax(), 5);
    // The countdown is stored even though no life is missing.
    EXPECT_EQ(stored(kTimer), now() + 1800);
    EXPECT_EQ(stored(kLives), 5);
}

TEST_F(Lives, MissedPeriodsComeBackUpToTheMaximum) {
    store(kLives, 3);
    // The timer holds the moment the next life is due. Lives came due 4000, 2200 and 400 units
    // ago, that is 1 + 4000 / 1800 = 3, and 3 + 3 is cut to 5. With the count full the timer
    // starts afresh from now and does not keep the remainder.
    store(kTimer, now() - 4000); // two whole periods and part of a third
    DailyEvents* lives = DailyEvents::share();
    EXPECT_EQ(lives->getCurrentLife(), 5);
    EXPECT_EQ(stored(kTimer), now() + 1800);

    // The object made above holds its timer in memory, so only a new one takes up the values
    // stored next.
    DailyEvents::resetForTests();
    store(kLives, 1);
    store(kTimer, now() - 100); // one life due, the next 1700 later
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 2);
    EXPECT_EQ(stored(kTimer), now() + 1700);
}

TEST_F(Lives, TakingALifeFromAFullCountStartsTheCountdown) {
    DailyEvents* lives = DailyEvents::share();
    engine::clock::advance(600);
    lives->setCurrentLife(4);
    // The first run had set the timer to now() + 1800. Leaving the full count replaces that with a
    // full period from the moment the life is taken.
    EXPECT_EQ(stored(kTimer), now() + 600 + 1800);
    engine::clock::advance(100);
    lives->setCurrentLife(3);
    EXPECT_EQ(stored(kTimer), now() + 600 + 1800); // the running countdown goes on
    EXPECT_EQ(lives->getCurrentLife(), 3);
}

TEST_F(Lives, OneLifeEvery1800Units) {
    DailyEvents* lives = DailyEvents::share();
    lives->setCurrentLife(3); // countdown to now + 1800
    EXPECT_EQ(lives->getTimeToAddLife(), 1800);
    engine::clock::advance(1799);
    EXPECT_EQ(lives->getTimeToAddLife(), 1);
    EXPECT_EQ(lives->getCurrentLife(), 3);
    engine::clock::advance(1);
    EXPECT_EQ(lives->getTimeToAddLife(), 0); // taken before the life comes back
    EXPECT_EQ(lives->getCurrentLife(), 4);
    EXPECT_EQ(lives->getTimeToAddLife(), 1800);
    engine::clock::advance(1800);
    // Called for its effect: the life that is due is added and the countdown restarts.
    lives->getTimeToAddLife();
    EXPECT_EQ(lives->getCurrentLife(), 5);
    EXPECT_EQ(lives->convertSecondToMinute(lives->getTimeToAddLife()), "30:00");
}

TEST_F(Lives, EveryMissingLifeComesBackAfterUtcMidnight) {
    engine::clock::pin(utcTime(2026, 3, 10, 23, 50, 0));
    DailyEvents* lives = DailyEvents::share();
    // Leaving the full count sets the timer to 23:50 plus 1800 units, which is 87600 units into
    // day 68. The step to 1 life keeps it.
    lives->setCurrentLife(4);
    lives->setCurrentLife(1);
    EXPECT_EQ(lives->getCurrentLife(), 1);
    engine::clock::pin(utcTime(2026, 3, 11, 0, 0, 1)); // 601 real seconds later
    // The clock now reads day 69 plus 1, which is 2592001 - 87600 = 2504401 units past the timer.
    // That makes 1 + 2504401 / 1800 = 1392 lives due, cut to the maximum of 5.
    lives->getTimeToAddLife();
    EXPECT_EQ(lives->getCurrentLife(), 5);
}

TEST_F(Lives, NewYearPullsAFarTimerIn) {
    engine::clock::pin(utcTime(2026, 12, 31, 23, 50, 0));
    DailyEvents* lives = DailyEvents::share();
    lives->setCurrentLife(4);
    // 364 * 2592000 + 85800 + 1800 = 943575600, while the clock after New Year reads 600. Without
    // the pull the next life would be out of reach for nearly the whole year.
    const int before = stored(kTimer);
    engine::clock::pin(utcTime(2027, 1, 1, 0, 10, 0));
    lives->calculateLife(); // clock restarted near 0: nothing is due
    EXPECT_EQ(lives->getCurrentLife(), 4);
    EXPECT_EQ(lives->getTimeToAddLife(), before - 600); // from the values before the pull
    // The call before moved the timer to 600 + 1800 = 2400, so this one finds a normal period.
    EXPECT_EQ(lives->getTimeToAddLife(), 1800);         // pulled in to now + 1800
}

TEST_F(Lives, UnlimitedLives) {
    // Remote default_life 0: no limit.
    remote_->number("default_life", 0);
    EXPECT_EQ(DailyEvents::share()->getBonusLifeMax(), 999);
    // Without a limit the life count reads 10, not the 999 given as the maximum.
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 10);
}

TEST_F(Lives, UnlimitedWhileRemoteConfigurationHasNotLoaded) {
    // The default_life of 5 from SetUp is still set but does not count until the configuration is
    // loaded.
    remote_->setLoaded(false);
    EXPECT_EQ(DailyEvents::share()->getBonusLifeMax(), 999);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 10);
}

TEST_F(Lives, MaximumOfTenMeansUnlimited) {
    DailyEvents* lives = DailyEvents::share();
    lives->setBonusLifeMax(10);
    EXPECT_EQ(stored(kMax), 10);
    EXPECT_EQ(lives->getCurrentLife(), 10);
    store(kLives, 2);
    lives->setCurrentLife(3);
    EXPECT_EQ(stored(kLives), 2); // nothing stored
    EXPECT_EQ(lives->getCurrentLife(), 10);
}

TEST_F(Lives, OnlyAMaximumOfExactlyTenStoresNothing) {
    // 10 is the one maximum at which setCurrentLife keeps nothing; from 10 up the
    // count reads as unlimited.
    const struct {
        int max;
        int storedAfterSet;  // 2 stands for "nothing stored"
        int reads;
    } cases[] = {{9, 3, 3}, {10, 2, 10}, {11, 3, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        DailyEvents::resetForTests();
        DailyEvents* lives = DailyEvents::share();
        lives->setBonusLifeMax(c.max);
        // Stored after the maximum is set, so a 2 that is still there afterwards shows that
        // setCurrentLife wrote nothing.
        store(kLives, 2);
        lives->setCurrentLife(3);
        EXPECT_EQ(stored(kLives), c.storedAfterSet);
        EXPECT_EQ(lives->getCurrentLife(), c.reads);
    }
}

TEST_F(Lives, TheBonusMaximumIsTheStoredOne) {
    DailyEvents* lives = DailyEvents::share();
    EXPECT_EQ(lives->getBonusLifeMax(), 5);  // nothing stored yet: the default
    store(kMax, 7);                          // changed in saved progress, not through the object
    EXPECT_EQ(lives->getBonusLifeMax(), 7);
    store(kMax, 12);
    EXPECT_EQ(lives->getCurrentLife(), 10);  // the stored maximum decides "unlimited" too
}

TEST_F(Lives, SetCurrentLifeClampsToTheMaximumAndRestartsTheCountdown) {
    const struct {
        int asked;
        int timerAfter;  // the call comes 100 units after now()
    } cases[] = {{7, 100 + 1800}, {6, 100 + 1800}, {5, 1800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        DailyEvents::resetForTests();
        store(kLives, 3);
        store(kTimer, now() + 1800);
        // Takes back the 100 units added by the row before, as now() stays at the fixture's time.
        engine::clock::pin(services_test::kSomeDay);
        DailyEvents* lives = DailyEvents::share();
        engine::clock::advance(100);
        lives->setCurrentLife(c.asked);
        EXPECT_EQ(stored(kLives), 5);
        EXPECT_EQ(stored(kTimer), now() + c.timerAfter);
        EXPECT_EQ(lives->getCurrentLife(), 5);
    }
}

TEST_F(Lives, TheNewYearPullOfTheTimerStaysInMemory) {
    engine::clock::pin(utcTime(2026, 12, 31, 23, 50, 0));
    DailyEvents::share()->setCurrentLife(4);
    const int far = stored(kTimer);
    engine::clock::pin(utcTime(2027, 1, 1, 0, 10, 0));
    const int clock = livesClock(0, 0, 10, 0);
    EXPECT_EQ(DailyEvents::share()->getTimeToAddLife(), far - clock);
    EXPECT_EQ(DailyEvents::share()->getTimeToAddLife(), 1800);
    // Saved progress keeps the timer of the old year, so code that reads the key directly must
    // expect a value far ahead of the clock.
    EXPECT_EQ(stored(kTimer), far);  // not stored
    // A new run reads the far timer again and pulls it in again.
    DailyEvents::resetForTests();
    EXPECT_EQ(DailyEvents::share()->getTimeToAddLife(), far - clock);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 4);
}

TEST_F(Lives, MinutesText) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{65, "1:05"}, {600, "10:00"}, {7200, "120:00"}, {9, "0:09"}, {0, "0:00"},
                 {-5, "0:00"}, {-60, "0:00"}, {-3600, "0:00"}, {59, "0:59"}};
    // Minutes run past 60 with no hours, so 7200 gives "120:00". Negative times read as "0:00".
    for (const auto& c : cases) EXPECT_EQ(DailyEvents::share()->convertSecondToMinute(c.seconds), c.text) << c.seconds;
}

// Uses the setup of Lives unchanged; the name of its own only groups the tests of the daily
// features.
class DailyCounters : public Lives {};

TEST_F(DailyCounters, FreeSpinComesBackEveryDayAndAfterNewYear) {
    engine::clock::pin(utcTime(2026, 12, 31, 20, 0, 0));
    DailyEvents* daily = DailyEvents::share();
    EXPECT_EQ(daily->getDailySpin(), 0);
    daily->setDailySpin(2);
    EXPECT_EQ(daily->getDailySpin(), 2);
    // The saved number is not the plain count, so this key must not be read as one. The key
    // checked next holds the day of the year of the change, 364 for 31 December 2026.
    EXPECT_EQ(UserData::share()->get<int>("klatasvGFD8889oi", 0), 126);
    EXPECT_EQ(UserData::share()->get<int>("H7F854dfso978ipK", 0), 364);

    engine::clock::pin(utcTime(2027, 1, 1, 0, 0, 5));
    EXPECT_EQ(daily->getDailySpin(), 0);
    daily->setDailySpin(1);
    engine::clock::pin(utcTime(2027, 1, 1, 23, 59, 59));
    EXPECT_EQ(daily->getDailySpin(), 1);
    engine::clock::pin(utcTime(2027, 1, 2, 0, 0, 0));
    // The 0 is only an answer for the new day. The count of 1 is not erased, as the last check of
    // this test reads it again.
    EXPECT_EQ(daily->getDailySpin(), 0);
    engine::clock::pin(utcTime(2026, 12, 30, 0, 0, 0)); // clock set back: count kept
    EXPECT_EQ(daily->getDailySpin(), 1);
}

TEST_F(DailyCounters, MissionsAreDrawnOnceADay) {
    DailyEvents* daily = DailyEvents::share();
    std::set<int> seen;
    for (int i = 0; i < 7; ++i) {
        const int m = daily->getMissionAtIndex(i);
        EXPECT_GE(m, 0);
        EXPECT_LE(m, 18);
        seen.insert(m);
    }
    // Seven different values in the set mean that no mission was drawn twice. An index outside the
    // list answers -1.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(daily->getMissionAtIndex(7), -1);
    EXPECT_EQ(daily->getMissionAtIndex(-1), -1);
    EXPECT_EQ(UserData::share()->get<int>("sdafh94qw3fdglas", -1), 68);
    EXPECT_EQ(UserData::share()->get_string("765Afg347gkjdfhk", ""), "no");
    const std::string list = UserData::share()->get_string("8lkjfds743ncxfds", "");
    EXPECT_EQ(list.front(), '[');
    EXPECT_EQ(list.find(' '), std::string::npos);

    daily->saveDailyMissionCompleted(2, true);
    daily->saveDailyMissionCompleted(7, true);
    daily->saveDailyMissionCompleted(8, true); // ignored
    // Flags 2 and 7 are set, but 7 lies outside the seven missions and is left out of the total.
    EXPECT_EQ(daily->getTotalMissionComplete(), 1); // flags 0..6 only
    EXPECT_TRUE(daily->isDailyMissionCompleted(7));
    EXPECT_FALSE(daily->isDailyMissionCompleted(8));

    // Same day, new run: the stored list is loaded, not drawn again.
    const int first = daily->getMissionAtIndex(0);
    DailyEvents::resetForTests();
    EXPECT_EQ(DailyEvents::share()->getMissionAtIndex(0), first);
    EXPECT_TRUE(DailyEvents::share()->isDailyMissionCompleted(2));
}

TEST_F(DailyCounters, DamagedMissionListGivesNoMissions) {
    // The stored day is today's, so no new draw can hide the damage. The missing bracket makes the
    // whole list unusable, even the 3 in front.
    UserData::share()->write<int>("sdafh94qw3fdglas", 68);
    UserData::share()->write_string("8lkjfds743ncxfds", "[3,\"x\",5");
    EXPECT_EQ(DailyEvents::share()->getMissionAtIndex(0), -1);
}

TEST_F(DailyCounters, MissionsAreDrawnAgainOnALaterDayOrOnNewYearsDayAfterALateDraw) {
    const struct {
        std::time_t today;
        int storedDay;
        bool draws;
    } cases[] = {
        {utcTime(2027, 1, 1, 9), 364, true},   {utcTime(2027, 1, 1, 9), 361, true},
        {utcTime(2027, 1, 1, 9), 360, false},  {utcTime(2027, 1, 2, 9), 364, false},
        {utcTime(2026, 3, 10, 9), 67, true},   {utcTime(2026, 3, 10, 9), 68, false},
        {utcTime(2026, 3, 10, 9), 69, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedDay);
        DailyEvents::resetForTests();
        engine::clock::pin(c.today);
        UserData* data = UserData::share();
        data->write<int>("sdafh94qw3fdglas", c.storedDay);
        // Drawn missions lie between 0 and 18, so finding 101 proves that the stored list was
        // kept.
        data->write_string("8lkjfds743ncxfds", "[101,102,103,104,105,106,107]");
        data->write<bool>("365Afg347gkjdfhk", true);
        DailyEvents* daily = DailyEvents::share();
        const int today = engine::clock::utc(c.today).tm_yday;
        EXPECT_EQ(daily->getMissionAtIndex(0) != 101, c.draws);
        // A draw also clears the completion flags, and only a draw writes the stored day.
        EXPECT_EQ(daily->isDailyMissionCompleted(3), !c.draws);
        EXPECT_EQ(data->get<int>("sdafh94qw3fdglas", -1), c.draws ? today : c.storedDay);
    }
}

TEST_F(DailyCounters, AStoredMissionListReadsAnyJsonNumber) {
    const struct {
        const char* list;
        std::vector<int> missions;
    } cases[] = {
        {"[1e300,-1e300,2.9,-2.9,5]", {INT_MAX, INT_MIN, 2, -2, 5}},
        {"[4294967296,-9223372036854775808,18446744073709551615]", {INT_MAX, INT_MIN, INT_MAX}},
        {"[2147483647,-2147483648,0]", {INT_MAX, INT_MIN, 0}},
        {"[3,\"x\",null,[1],4]", {3, 4}},  // no number: left out
        {"[1e400]", {}},                    // not a number JSON can hold: not a list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        DailyEvents::resetForTests();
        UserData::share()->write<int>("sdafh94qw3fdglas", 68);
        UserData::share()->write_string("8lkjfds743ncxfds", c.list);
        DailyEvents* daily = DailyEvents::share();
        std::vector<int> read;
        // An answer of -1 marks the end, but reading goes on up to the expected length. A list
        // that came out too short then shows a -1 in the comparison, and the break below bounds
        // one that never ends.
        for (int i = 0; daily->getMissionAtIndex(i) != -1 || i < static_cast<int>(c.missions.size()); ++i) {
            read.push_back(daily->getMissionAtIndex(i));
            if (i > 10) break;
        }
        EXPECT_EQ(read, c.missions);
    }
}

TEST_F(DailyCounters, SignInOncePerDayOfTheMonth) {
    DailyEvents* daily = DailyEvents::share();
    EXPECT_TRUE(daily->isDailySignInBonus());
    daily->setDailySignInBonusDay();
    EXPECT_FALSE(daily->isDailySignInBonus());
    daily->setSignInBonusDayNumber(12);
    daily->setSignInBonusDayNumber(31); // out of range: ignored
    daily->setSignInBonusDayNumber(-1);
    EXPECT_EQ(daily->getSignInBonusDayNumber(), 12);

    engine::clock::pin(utcTime(2026, 3, 31, 12, 0, 0));
    // Marks day 31 as taken. The next day is number 1, lower than the stored one, and the bonus
    // must still be due.
    daily->setDailySignInBonusDay();
    engine::clock::pin(utcTime(2026, 4, 1, 8, 0, 0)); // a new month restarts the count
    EXPECT_TRUE(daily->isDailySignInBonus());
    EXPECT_EQ(daily->getSignInBonusDayNumber(), 0);
}

} // namespace
