package com.kovira.testhost;

/** Test-only native methods (tests/jni/native/BridgeNatives.cpp) over the platform library. */
final class BridgeNatives {
    private BridgeNatives() {}

    static native void sendSampleMessage();
    static native void sendMessageWithoutParams(String name);
    static native void showRewardedVideo();
    static native String rewardResult();
    static native void listenForEcho();
    static native String echoed();
    static native String platformCalls(String key);
}
