#pragma once
// Lives that come back over time, and the daily counters (mission draw, sign-in
// day, slot-machine spins). All state lives in saved progress and reaches the save
// file at the next save point.
//
// The lives clock counts UTC seconds with each day of the year weighing 2592000
// units (tm_yday * 2592000 + h * 3600 + m * 60 + s); stored timers are in these
// units. One life takes 1800 units.

#include <string>
#include <vector>

class DailyEvents {
public:
    static DailyEvents* share();
    virtual ~DailyEvents() = default;

    int getCurrentLife();
    void setCurrentLife(int lives);
    int getBonusLifeMax();
    void setBonusLifeMax(int max);
    int getTimeToAddLife();
    void setTimeToAddLife(int timer);
    void calculateLife();
    int getCurrentTime();
    std::string convertSecondToMinute(int seconds);

    void initDailyMission();
    void saveDailyMissionList();
    void saveDailyMissionCompleted(int index, bool completed);
    bool isDailyMissionCompleted(int index);
    int getMissionAtIndex(int index);
    int getTotalMissionComplete();
    int getTotalMissionDaily() { return 7; }
    int getTotalShareToday() { return 1; }

    bool isDailySignInBonus();
    void setDailySignInBonusDay();
    int getSignInBonusDayNumber();
    void setSignInBonusDayNumber(int day);

    int getDailySpin();
    void setDailySpin(int count);
    void resetDaily() {}

    // Drops the instance so the next share() reads saved progress again (tests).
    static void resetForTests();

private:
    DailyEvents();

    int timer_ = 0;
    int max_ = 5;
    int lives_ = 5;
    std::vector<int> missions_;
};
