/*
 * Reads remote configuration values through KvPlatform and keeps them in one map per type. The
 * typed getters look in their map first, then ask the host if it has loaded; the named methods
 * build on them and replace unusable results with coded defaults. A cached value is not fetched
 * again, so a later change on the host goes unseen while the instance lives.
 */
#include "services/FbRemoteConfig.h"

#include "platform/KvPlatform.h"
#include "services/JsonUtils.h"

#include <climits>
#include <cmath>

namespace {
FbRemoteConfig* instance = nullptr;

bool remoteLoaded() { return KvPlatform::getInstance()->fbremote_isLoadedSuccess(); }
} // namespace

FbRemoteConfig* FbRemoteConfig::shared() {
    if (!instance) instance = new FbRemoteConfig();
    return instance;
}

void FbRemoteConfig::resetForTests() {
    delete instance;
    instance = nullptr;
}

int FbRemoteConfig::toInt(double value) {
    // NaN must be caught first: it fails both range tests below, and casting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

bool FbRemoteConfig::getBool(const std::string& key) {
    auto it = bools_.find(key);
    if (it != bools_.end()) return it->second;
    if (!remoteLoaded()) return false;
    return bools_[key] = KvPlatform::getInstance()->fbremote_getBoolean(key);
}

int FbRemoteConfig::getInt(const std::string& key) {
    auto it = ints_.find(key);
    if (it != ints_.end()) return it->second;
    if (!remoteLoaded()) return 0;
    return ints_[key] = toInt(KvPlatform::getInstance()->fbremote_getDouble(key));
}

std::string FbRemoteConfig::getString(const std::string& key) {
    auto it = strings_.find(key);
    if (it != strings_.end()) return it->second;
    if (!remoteLoaded()) return std::string();
    return strings_[key] = KvPlatform::getInstance()->fbremote_getString(key);
}

bool FbRemoteConfig::isUsedBanner() { return getBool("used_banner"); }

int FbRemoteConfig::getLevelShowInters() {
    const int level = getInt("min_level_to_show_inters");
    // A missing, unloaded or non-positive value puts the threshold at level 9999.
    return level <= 0 ? 9999 : level;
}

int FbRemoteConfig::getTimeShowNoThanks() {
    const int seconds = getInt("time_show_no_thanks");
    return seconds <= 0 ? 2 : seconds;
}

bool FbRemoteConfig::levelInList(const std::string& key, const char* defaultList, int level) {
    std::string text = getString(key);
    // Before loading, the text is empty and the coded list decides, so level 15 passes for coins.
    // A remote "[]" is not empty and keeps the default out.
    if (text.empty()) text = defaultList;
    for (const engine::Value& v : JsonUtils::getValueVectorFromJsonString(text)) {
        if (v.asInt() == level) return true;
    }
    return false;
}

bool FbRemoteConfig::canlWatchAdGetCoin(int level) {
    return levelInList("level_watch_ad_get_coin", "[1, 5, 15, 25, 35, 45]", level);
}

bool FbRemoteConfig::canlWatchAdGetItem(int level) {
    return levelInList("level_watch_ad_get_item", "[10, 20, 30, 40, 50]", level);
}

int FbRemoteConfig::getDefaultLife() {
    const int lives = getInt("default_life");
    // Negative values become 0, which DailyEvents::getBonusLifeMax turns into a maximum of 999.
    return lives < 0 ? 0 : lives;
}
