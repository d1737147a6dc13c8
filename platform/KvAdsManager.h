#pragma once
// The game's one entry to advertisements: banner, interstitials and rewarded videos,
// plus formats the game does not use (per-unit rewarded videos, native ads, banner
// loading, Chartboost, Pollfish and the offer wall).
//
// Every request is a bridge message; the host's answers arrive as bridge messages
// that run one-shot callbacks registered under the group "KvAdsManager". Which of
// the two networks' messages are sent ("...Admob..." or "...Mopub...") is chosen at
// creation from the configured unit ids. The network settings message always goes
// out before any other advertisement message.

#include "engine/base/Value.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Node;
}

// Filled by nobody; kept for the host's native-ad records.
struct KvNativeAdData {
    std::string name;
    engine::Value data;
};

class KvAdsManager {
public:
    using InterstitialCallback = std::function<void()>;
    using RewardAdCallback = std::function<void(bool completed, int rewardValue)>;
    using OfferWallCallback = std::function<void(int credits, int totalCredits, bool totalCreditsFlag)>;

    static constexpr const char* GROUP = "KvAdsManager";

    static KvAdsManager* getInstance();

    // ---- settings ----
    void setUpAdsNetworkId();

    // ---- banner ----
    void setBannerVisible(bool visible);
    void showBanner();
    void hideBanner();
    void showAdmobBanner();
    void hideAdmobBanner();
    void showMopubBanner();
    void hideMopubBanner();

    // ---- interstitial ----
    // A non-empty callback runs once the host reports the ad dismissed.
    void showInterstitial(InterstitialCallback callback);
    void showAdmobInters();
    void showMopubInters();
    void loadInterstitial(const std::string& unitId);
    void loadAdmobInters(const std::string& unitId);
    void loadMopubInters(const std::string& unitId);

    // ---- rewarded video ----
    // Starts a load when no video is ready.
    bool isRewardAdReady();
    void loadRewardAd(const std::string& unused);
    void showRewardAd(RewardAdCallback callback);

    // ---- bridge handlers ----
    void interstitialDidDismissScreenComplete(engine::Node* node, const engine::Value& value);
    void showRewardAdComplete(engine::Node* node, const engine::Value& value);

    // ---- per-unit rewarded videos of the second network ----
    bool isMopubRewardAdReady(const std::string& unitId, bool loadIfNotReady);
    void loadMopubRewardAd(const std::string& unitId);
    void showMopubRewardAd(const std::string& unitId, RewardAdCallback callback);
    void showMopubRewardAdComplete(engine::Node* node, const engine::Value& value);

    // ---- native ads ----
    void loadAdmobNative(const std::string& unitId, const std::string& placement);
    void loadFacebookNative();
    void loadNativeSuccess(engine::Node* node, const engine::Value& value);
    void loadNativeAd(const std::string& unitId, const std::string& placement);
    bool isNativeAdAvailable(const std::string& placement);
    // Sends the node's frame in host coordinates; a node without a parent has no
    // world position and sends nothing.
    void setNativeAdPosition(engine::Node* node, bool visible, const std::string& location);
    bool setNativeAdPositionWithNode(engine::Node* node, const std::string& location, float value);
    void setNativeAdVisible(bool visible);

    // ---- further formats ----
    void loadBanner();
    void loadAdmobBanner();
    void loadMopubBanner();
    void showChartBoostHome();
    void showVungleAds(RewardAdCallback callback);
    bool isVungleAdsPlayed();
    void showVungleAdsComplete(engine::Node* node, const engine::Value& value);
    void initPollfish();
    void showPollfish();
    bool isPollfishAvailable();
    bool isOfferWallAvailable();
    void showOfferWall(OfferWallCallback callback);
    void showOfferWallAdCredited(engine::Node* node, const engine::Value& value);
    // Cross-promotion document: parsed and checked, nothing is kept.
    void handleAppData(const std::string& json);

    // ---- state ----
    bool useAdmob = true;
    bool networkIdsSent = false;

    // Drops the instance so the next getInstance builds a new one from Config (tests).
    static void resetForTests();

private:
    KvAdsManager();
    // Sends the settings message first when it has not gone out yet.
    void ensureNetworkIds();
    // An interstitial preload of one network, silent while that network's id is short.
    void loadInters(const char* message, const std::string& networkId, const std::string& unitId);

    std::string admobBannerId_;
    std::string admobIntersId_;
    std::string admobRewardId_;
    std::string admobNativeId_;
    std::map<std::string, KvNativeAdData*> nativeAds_;
    std::string mopubBannerId_;
    std::string mopubIntersId_;

    InterstitialCallback interstitialCallback_;
    RewardAdCallback rewardAdCallback_;
    OfferWallCallback offerWallCallback_;
    std::map<std::string, RewardAdCallback> mopubRewardCallbacks_;
    RewardAdCallback vungleCallback_;  // nothing sets it

    static KvAdsManager* instance_;
};
