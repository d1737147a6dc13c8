// Banner, interstitials and rewarded videos.
#include "platform/KvAdsManager.h"

#include "platform/Config.h"
#include "platform/KvAdsValues.h"
#include "platform/KvPlatform.h"
#include "platform/NDKHelper.h"

using kvads::readBool;
using kvads::readInt;

namespace {

const char* const kDismissAnswer = "interstitialDidDismissScreenComplete";
const char* const kRewardAnswer = "showRewardAdComplete";

// Unit ids shorter than this silence the senders that check them.
constexpr size_t kMinUnitId = 5;
// A unit id given to a load is used only when longer than this.
constexpr size_t kMaxShortId = 9;

// A rewarded-video message: the first network's carries nothing, the second's its
// configured rewarded unit id. Neither checks unit ids or the settings message.
void sendRewardMessage(bool useAdmob, const char* admobMessage, const char* mopubMessage) {
    if (useAdmob) {
        sendMessageWithParams(admobMessage, engine::Value());
        return;
    }
    // Read from Config at each send, unlike the banner and interstitial ids, which the constructor
    // copies; a later change to this setting still takes effect.
    engine::ValueMap params;
    params["rewardId"] = engine::Value(Config::MOPUB_REWARD_AD_ID);
    sendMessageWithParams(mopubMessage, engine::Value(std::move(params)));
}

} // namespace

KvAdsManager* KvAdsManager::instance_ = nullptr;

KvAdsManager* KvAdsManager::getInstance() {
    // The pointer is stored before the settings message goes out, so a getInstance call made
    // during that send finds this object instead of building a second one.
    if (!instance_) {
        instance_ = new KvAdsManager();
        instance_->setUpAdsNetworkId();
    }
    return instance_;
}

void KvAdsManager::resetForTests() {
    // The registered handlers capture the instance, so they must go before it is deleted, or a
    // late answer would call into freed memory. Callbacks still waiting are destroyed without
    // running.
    NDKHelper::removeSelectorsInGroup(GROUP);
    delete instance_;
    instance_ = nullptr;
}

// Copies the ids, so later changes to those settings need a new instance. The second network is
// chosen only when both the interstitial and the rewarded id have at most 9 characters: lengths 9
// and 10 give the first network, 9 and 9 the second.
KvAdsManager::KvAdsManager()
    : admobBannerId_(Config::ADMOB_BANNER_ID),
      admobIntersId_(Config::ADMOB_INTERSTITIAL_ID),
      admobRewardId_(Config::ADMOB_REWARD_AD_ID),
      admobNativeId_(Config::ADMOB_NATIVE_ID),
      mopubBannerId_(Config::MOPUB_BANNER_ID),
      mopubIntersId_(Config::MOPUB_INTERSTITIAL_ID) {
    // The banner id plays no part in the choice.
    useAdmob = !(Config::ADMOB_INTERSTITIAL_ID.size() <= kMaxShortId && Config::ADMOB_REWARD_AD_ID.size() <= kMaxShortId);
    networkIdsSent = false;
}

// Sends the ids of both networks whichever one is in use. A repeated call sends the same copied
// ids but reads the banner position from Config again.
void KvAdsManager::setUpAdsNetworkId() {
    engine::ValueMap params;
    params["AdmobBannerId"] = engine::Value(admobBannerId_);
    params["AdmobIntersId"] = engine::Value(admobIntersId_);
    params["AdmobRewardId"] = engine::Value(admobRewardId_);
    params["AdmobNativeId"] = engine::Value(admobNativeId_);
    params["MopubBannerId"] = engine::Value(mopubBannerId_);
    params["MopubIntersId"] = engine::Value(mopubIntersId_);
    params["BannerPosition"] = engine::Value(Config::ADS_BANNER_POSITION);
    sendMessageWithParams("setUpAdsNetworkId", engine::Value(std::move(params)));
    networkIdsSent = true;
}

// getInstance has already sent the settings, so this sends again only after someone clears the
// public networkIdsSent flag.
void KvAdsManager::ensureNetworkIds() {
    if (!networkIdsSent) setUpAdsNetworkId();
}

// ---- banner ----

void KvAdsManager::setBannerVisible(bool visible) {
    // The network choice ignores the banner id, so the chosen sender may still stay silent because
    // its own id is too short.
    if (visible) {
        if (useAdmob) showAdmobBanner(); else showMopubBanner();
    } else {
        if (useAdmob) hideAdmobBanner(); else hideMopubBanner();
    }
}

void KvAdsManager::showBanner() { setBannerVisible(true); }
void KvAdsManager::hideBanner() { setBannerVisible(false); }

// Defines one sender per use. The length test comes first, so a 4-character id sends neither the
// settings nor the request, while 5 characters send both in that order.
#define KV_CHECKED_SENDER(function, unitField, message)              \
    void KvAdsManager::function() {                                  \
        if (unitField.size() < kMinUnitId) return;                   \
        ensureNetworkIds();                                          \
        sendMessageWithParams(message, engine::Value());             \
    }

// These look only at their own network's id and not at useAdmob, so a direct call bypasses the
// choice of network.
KV_CHECKED_SENDER(showAdmobBanner, admobBannerId_, "showAdmobBanner")
KV_CHECKED_SENDER(hideAdmobBanner, admobBannerId_, "hideAdmobBanner")
KV_CHECKED_SENDER(showMopubBanner, mopubBannerId_, "showMopubBanner")
KV_CHECKED_SENDER(hideMopubBanner, mopubBannerId_, "hideMopubBanner")
KV_CHECKED_SENDER(showAdmobInters, admobIntersId_, "showAdmobInters")
KV_CHECKED_SENDER(showMopubInters, mopubIntersId_, "showMopubInters")
KV_CHECKED_SENDER(loadAdmobBanner, admobBannerId_, "loadAdmobBanner")
KV_CHECKED_SENDER(loadMopubBanner, mopubBannerId_, "loadMopubBanner")

#undef KV_CHECKED_SENDER

// ---- interstitial ----

void KvAdsManager::showInterstitial(InterstitialCallback callback) {
    // An empty callback changes nothing here: one still waiting from an earlier call stays
    // registered and runs when this ad is dismissed.
    if (callback) {
        // An older callback that never ran is dropped.
        interstitialCallback_ = std::move(callback);
        // Registered before the request is sent, so an answer that arrives during the send already
        // finds its handler.
        NDKHelper::addSelector(GROUP, kDismissAnswer,
                               [this](engine::Node* node, const engine::Value& value) {
                                   interstitialDidDismissScreenComplete(node, value);
                               },
                               nullptr);
    }
    if (useAdmob) showAdmobInters(); else showMopubInters();
}

void KvAdsManager::interstitialDidDismissScreenComplete(engine::Node* /*node*/, const engine::Value& /*value*/) {
    // Out of the slot and unregistered before it runs, so the callback may at once ask
    // for the next interstitial.
    InterstitialCallback callback = std::move(interstitialCallback_);
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly.
    interstitialCallback_ = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kDismissAnswer);
    if (callback) callback();
}

void KvAdsManager::loadInterstitial(const std::string& unitId) {
    if (useAdmob) loadAdmobInters(unitId); else loadMopubInters(unitId);
}

// The network's own id is the gate even when the caller passes a good unit id: with a 4-character
// networkId nothing is sent. Past the gate, a unitId of 10 or more characters is used, and one of
// 9 or fewer falls back to networkId.
void KvAdsManager::loadInters(const char* message, const std::string& networkId, const std::string& unitId) {
    if (networkId.size() < kMinUnitId) return;
    ensureNetworkIds();
    engine::ValueMap params;
    params["intersId"] = engine::Value(unitId.size() > kMaxShortId ? unitId : networkId);
    sendMessageWithParams(message, engine::Value(std::move(params)));
}

void KvAdsManager::loadAdmobInters(const std::string& unitId) { loadInters("loadAdmobInters", admobIntersId_, unitId); }

void KvAdsManager::loadMopubInters(const std::string& unitId) { loadInters("loadMopubInters", mopubIntersId_, unitId); }

// ---- rewarded video ----

bool KvAdsManager::isRewardAdReady() {
    const bool ready = KvPlatform::getInstance()->isRewardAdReady();
    // Each call that finds no video sends another load request, so frequent polling repeats the
    // message. The result is still false; the caller has to ask again later.
    if (!ready) loadRewardAd("");
    return ready;
}

void KvAdsManager::loadRewardAd(const std::string& /*unused*/) {
    sendRewardMessage(useAdmob, "loadAdmobReward", "loadMopubReward");
}

void KvAdsManager::showRewardAd(RewardAdCallback callback) {
    // Registered even for an empty callback, because the handler also loads the next video.
    NDKHelper::addSelector(GROUP, kRewardAnswer,
                           [this](engine::Node* node, const engine::Value& value) { showRewardAdComplete(node, value); },
                           nullptr);
    rewardAdCallback_ = std::move(callback);  // replaces any earlier one, even with an empty one
    sendRewardMessage(useAdmob, "showAdmobReward", "showMopubReward");
}

void KvAdsManager::showRewardAdComplete(engine::Node* /*node*/, const engine::Value& value) {
    // Taken out and unregistered first: a callback that at once asks for another video
    // keeps that new request.
    RewardAdCallback callback = std::move(rewardAdCallback_);
    rewardAdCallback_ = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kRewardAnswer);
    // An answer that is not a map drops the callback without running it, yet the next load still
    // starts. A map with isComplete true and rewardValue 5 gives callback(true, 5); missing
    // members give false and 0.
    if (value.getType() == engine::Value::Type::MAP) {
        const engine::ValueMap& params = value.asValueMap();
        const bool completed = readBool(params, "isComplete");
        const int reward = readInt(params, "rewardValue");
        if (callback) callback(completed, reward);
    }
    // Comes after the callback, so a show request made inside it goes out before this load.
    loadRewardAd("");
}
