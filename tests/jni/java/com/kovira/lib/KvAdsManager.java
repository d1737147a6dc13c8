package com.kovira.lib;

import com.kovira.testhost.Answers;

/** The host's advertisement methods that the library calls directly. */
public final class KvAdsManager {
    private KvAdsManager() {}

    public static boolean isMopubRewardAdReady(String unitId) {
        return Answers.bool("KvAdsManager.isMopubRewardAdReady", unitId);
    }
    public static boolean isIntersReady() { return Answers.bool("KvAdsManager.isIntersReady"); }
    public static void showOfferWall() { Answers.none("KvAdsManager.showOfferWall"); }
    public static void showNativeAds(String placement) { Answers.none("KvAdsManager.showNativeAds", placement); }
    public static void hideNativeAds(String placement) { Answers.none("KvAdsManager.hideNativeAds", placement); }
    public static void loadNativeAds(String placement) { Answers.none("KvAdsManager.loadNativeAds", placement); }
    public static void initPollfish() { Answers.none("KvAdsManager.initPollfish"); }
    public static void showPollfish() { Answers.none("KvAdsManager.showPollfish"); }
    public static boolean isPollfishAvailable() { return Answers.bool("KvAdsManager.isPollfishAvailable"); }
    public static boolean isOfferWallAvailable() { return Answers.bool("KvAdsManager.isOfferWallAvailable"); }
}
