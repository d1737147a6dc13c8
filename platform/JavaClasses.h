#pragma once
// The class paths of the Java host's classes that the library calls, in the slash form
// JNI looks them up by. Every call into Java names its class from here.

namespace javaclass {

// The JSON message bridge's receiver (ReceiveCppMessage).
constexpr const char* kBridge = "com/kovira/ndkwrapper/AndroidNDKHelper";
// Device services, the country code, the rewarded-ad check.
constexpr const char* kUtils = "com/kovira/lib/KvUtils";
// Ads: interstitials, native ads, offer wall, survey, the mopub check.
constexpr const char* kAdsManager = "com/kovira/lib/KvAdsManager";
// Remote settings.
constexpr const char* kFireBase = "com/kovira/lib/KvFireBase";
// Local notifications.
constexpr const char* kNotification = "com/kovira/lib/KvNotification";
// The social network session.
constexpr const char* kFacebook = "com/kovira/lib/KvFacebook";

} // namespace javaclass
