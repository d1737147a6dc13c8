/*
 * Turns the game's calls into named events with a parameter map and hands them to
 * KvAnalytics::logEvent. The mission and ad methods go through levelEvent, which puts the level
 * under mission_id; showTut builds its own map because it adds a second parameter, and logEvent
 * sends an empty one. The object holds no state, so the calls need no particular order.
 */
#include "services/AnalyticsManager.h"

#include "engine/base/Value.h"
#include "platform/KvAnalytics.h"

namespace {
const char* const kMissionId = "mission_id";
}

AnalyticsManager* AnalyticsManager::shared() {
    // Created on first use and not deleted, so the pointer stays valid even while statics are
    // destroyed at exit.
    static AnalyticsManager* instance = new AnalyticsManager();
    return instance;
}

void AnalyticsManager::logEvent(const std::string& name) { KvAnalytics::logEvent(name, engine::ValueMap(), 0.0); }

void AnalyticsManager::levelEvent(const char* name, int level) {
    engine::ValueMap params;
    params[kMissionId] = engine::Value(level);
    KvAnalytics::logEvent(name, params, 0.0);
}

void AnalyticsManager::missionfailed(int level) { levelEvent("mission_failed", level); }
void AnalyticsManager::missionComplete(int level) { levelEvent("mission_completed", level); }
void AnalyticsManager::missionInfo(int level) { levelEvent("mission_info", level); }
void AnalyticsManager::watchAdGetMove(int level) { levelEvent("WATCH_AD_GET_MOVE", level); }
void AnalyticsManager::watchAdGetCoin(int level) { levelEvent("WATCH_AD_GET_COIN", level); }
void AnalyticsManager::watchAdGetItem(int level) { levelEvent("WATCH_AD_GET_ITEM", level); }
void AnalyticsManager::watchAdX2(int level) { levelEvent("WATCH_AD_X2", level); }

void AnalyticsManager::showTut(int level, const std::string& name) {
    engine::ValueMap params;
    params[kMissionId] = engine::Value(level);
    params["tut_name"] = engine::Value(name);
    KvAnalytics::logEvent("show_tut", params, 0.0);
}
