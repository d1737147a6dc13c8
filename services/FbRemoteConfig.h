#pragma once
// Typed access to the remote configuration fetched by the Java host, with the
// coded default of every key the game reads. A value is cached from its first read
// after the host reports the configuration loaded; before that every read gives the
// fallback of its type and caches nothing.

#include <map>
#include <string>

class FbRemoteConfig {
public:
    static FbRemoteConfig* shared();
    virtual ~FbRemoteConfig() = default;

    bool getBool(const std::string& key);
    // Remote numbers are doubles: truncated toward zero, clamped to the int range;
    // NaN reads as 0.
    int getInt(const std::string& key);
    std::string getString(const std::string& key);

    bool isUsedBanner();
    int getLevelShowInters();
    int getTimeShowNoThanks();
    bool canlWatchAdGetCoin(int level);
    bool canlWatchAdGetItem(int level);
    int getDefaultLife();

    // The int conversion of a remote number.
    static int toInt(double value);
    // Empties the caches (tests).
    static void resetForTests();

private:
    FbRemoteConfig() = default;
    bool levelInList(const std::string& key, const char* defaultList, int level);

    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};
