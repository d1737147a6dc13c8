#pragma once
// The platform library's settings: application id, advertisement unit ids, banner
// position and the log switch. Their defaults come from the build (see
// platform/CMakeLists.txt); a host program may change them before the first use of
// the platform singletons, which copy what they need when they are created.

#include <string>

class Config {
public:
    Config() = delete;

    static std::string GAME_PACKAGE_NAME;   // application id: store page and share link
    static std::string APP_NAME;            // used in the invitation text
    static std::string ADS_BANNER_POSITION; // sent with the ad network settings

    static std::string ADMOB_BANNER_ID;
    static std::string ADMOB_INTERSTITIAL_ID;
    static std::string ADMOB_REWARD_AD_ID;
    static std::string ADMOB_NATIVE_ID;
    static std::string MOPUB_BANNER_ID;
    static std::string MOPUB_INTERSTITIAL_ID;
    static std::string MOPUB_REWARD_AD_ID;

    static bool SHOW_LOG;                   // forward Kvlog lines to the host

    // Prefix of the store link that shareFacebook sends (followed by GAME_PACKAGE_NAME).
    static std::string STORE_LINK_PREFIX;
};
