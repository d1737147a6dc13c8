/*
 * Defines the storage behind the settings and fills each one from a macro. The guards let the
 * build supply a macro first, and the value written here counts only when it has not. The strings
 * are filled during start-up in no fixed order relative to static objects of other source files,
 * so such objects must not read them while being constructed.
 */
#include "platform/Config.h"

// Build settings; each has the shipped value as its default.
#ifndef KV_GAME_PACKAGE_NAME
#define KV_GAME_PACKAGE_NAME "com.trov.zumibram.master"
#endif
#ifndef KV_APP_NAME
#define KV_APP_NAME ""
#endif
#ifndef KV_ADS_BANNER_POSITION
#define KV_ADS_BANNER_POSITION "Bottom"
#endif
// AdMob's published sample unit ids: valid ids that only ever serve test ads.
#ifndef KV_ADMOB_BANNER_ID
#define KV_ADMOB_BANNER_ID "ca-app-pub-3940256099942544/6300978111"
#endif
#ifndef KV_ADMOB_INTERSTITIAL_ID
#define KV_ADMOB_INTERSTITIAL_ID "ca-app-pub-3940256099942544/1033173712"
#endif
#ifndef KV_ADMOB_REWARD_AD_ID
#define KV_ADMOB_REWARD_AD_ID "ca-app-pub-3940256099942544/5224354917"
#endif
#ifndef KV_ADMOB_NATIVE_ID
#define KV_ADMOB_NATIVE_ID ""
#endif
#ifndef KV_MOPUB_BANNER_ID
#define KV_MOPUB_BANNER_ID ""
#endif
#ifndef KV_MOPUB_INTERSTITIAL_ID
#define KV_MOPUB_INTERSTITIAL_ID ""
#endif
#ifndef KV_MOPUB_REWARD_AD_ID
#define KV_MOPUB_REWARD_AD_ID ""
#endif
#ifndef KV_SHOW_LOG
#define KV_SHOW_LOG 1
#endif
#ifndef KV_STORE_LINK_PREFIX
#define KV_STORE_LINK_PREFIX "https://apps.apple.com/app/id"
#endif

std::string Config::GAME_PACKAGE_NAME = KV_GAME_PACKAGE_NAME;
std::string Config::APP_NAME = KV_APP_NAME;
std::string Config::ADS_BANNER_POSITION = KV_ADS_BANNER_POSITION;
std::string Config::ADMOB_BANNER_ID = KV_ADMOB_BANNER_ID;
// The lengths of this id and the next pick the network in KvAdsManager: either one longer than 9
// characters selects the first.
std::string Config::ADMOB_INTERSTITIAL_ID = KV_ADMOB_INTERSTITIAL_ID;
std::string Config::ADMOB_REWARD_AD_ID = KV_ADMOB_REWARD_AD_ID;
std::string Config::ADMOB_NATIVE_ID = KV_ADMOB_NATIVE_ID;
std::string Config::MOPUB_BANNER_ID = KV_MOPUB_BANNER_ID;
std::string Config::MOPUB_INTERSTITIAL_ID = KV_MOPUB_INTERSTITIAL_ID;
std::string Config::MOPUB_REWARD_AD_ID = KV_MOPUB_REWARD_AD_ID;
// Any non-zero integer turns the log on.
bool Config::SHOW_LOG = KV_SHOW_LOG != 0;
std::string Config::STORE_LINK_PREFIX = KV_STORE_LINK_PREFIX;
