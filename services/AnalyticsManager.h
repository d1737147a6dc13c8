#pragma once
// The game's analytics events: fixed names and parameters, each sent at once to
// the host through KvAnalytics::logEvent with the value to sum 0.0.

#include <string>

class AnalyticsManager {
public:
    static AnalyticsManager* shared();
    virtual ~AnalyticsManager() = default;

    void logEvent(const std::string& name);
    void missionfailed(int level);
    void missionComplete(int level);
    void missionInfo(int level);
    void showTut(int level, const std::string& name);
    void watchAdGetMove(int level);
    void watchAdGetCoin(int level);
    void watchAdGetItem(int level);
    void watchAdX2(int level);

private:
    AnalyticsManager() = default;
    void levelEvent(const char* name, int level);
};
