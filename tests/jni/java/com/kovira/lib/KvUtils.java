package com.kovira.lib;

import com.kovira.testhost.Answers;

/** The host's utility methods that the library calls directly. */
public final class KvUtils {
    private KvUtils() {}

    public static boolean isRewardAdReady() { return Answers.bool("KvUtils.isRewardAdReady"); }
    public static String getCountryCode() { return Answers.text("KvUtils.getCountryCode"); }
    public static boolean isAppInstalled(String appId) { return Answers.bool("KvUtils.isAppInstalled", appId); }
    public static boolean isLoggedIn() { return Answers.bool("KvUtils.isLoggedIn"); }
    public static boolean isNetworkAvailable() { return Answers.bool("KvUtils.isNetworkAvailable"); }
    public static String getDeviceId() { return Answers.text("KvUtils.getDeviceId"); }
    public static String getBuildVersion() { return Answers.text("KvUtils.getBuildVersion"); }
    public static String getBuildName() { return Answers.text("KvUtils.getBuildName"); }
}
