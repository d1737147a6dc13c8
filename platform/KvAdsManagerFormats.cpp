// Advertisement formats the game itself does not use.
#include "platform/KvAdsManager.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Node.h"
#include "engine/services/JavaCall.h"
#include "platform/JavaClasses.h"
#include "platform/Config.h"
#include "platform/KvAdsValues.h"
#include "platform/KvPlatform.h"
#include "platform/Kvlog.h"
#include "platform/NDKHelper.h"

#include <rapidjson/document.h>

#include <cstdio>

using kvads::readBool;
using kvads::readInt;
using kvads::readString;

namespace {

using javaclass::kAdsManager;
const char* const kNativeAnswer = "loadNativeSuccess";
const char* const kOfferWallAnswer = "onOfferwallAdCredited";
const char* const kVungleAnswer = "showVungleAdsComplete";

// Both limits repeat those in platform/KvAdsManager.cpp, where they are local to that file, so a
// change has to be made in both places.
constexpr size_t kMinUnitId = 5;
constexpr size_t kMaxShortId = 9;
// Answers for unit ids up to this length run no callback.
constexpr size_t kMaxShortRewardId = 5;

// Appending the unit id gives each unit its own registration, so several units can wait for
// answers at once: unit "abc123" listens for "showMopubRewardAdCompleteabc123".
std::string mopubAnswerName(const std::string& unitId) {
    return "showMopubRewardAdComplete" + unitId;
}

} // namespace

// ---- per-unit rewarded videos ----

bool KvAdsManager::isMopubRewardAdReady(const std::string& unitId, bool loadIfNotReady) {
    const bool ready = KvPlatform::getInstance()->isMopubRewardAdReady(unitId);
    // The result was read before this load, so the caller gets false even when a load has just
    // been requested. Pass loadIfNotReady as false for a query without side effects.
    if (!ready && loadIfNotReady) loadMopubRewardAd(unitId);
    return ready;
}

// Sends the same message as loadRewardAd does for the second network, but with the caller's id,
// and regardless of useAdmob or the id's length.
void KvAdsManager::loadMopubRewardAd(const std::string& unitId) {
    engine::ValueMap params;
    params["rewardId"] = engine::Value(unitId);
    sendMessageWithParams("loadMopubReward", engine::Value(std::move(params)));
}

void KvAdsManager::showMopubRewardAd(const std::string& unitId, RewardAdCallback callback) {
    // A second request for the same unit replaces its waiting callback; other units are
    // unaffected.
    mopubRewardCallbacks_[unitId] = std::move(callback);
    NDKHelper::addSelector(GROUP, mopubAnswerName(unitId),
                           [this](engine::Node* node, const engine::Value& value) {
                               showMopubRewardAdComplete(node, value);
                           },
                           nullptr);
    engine::ValueMap params;
    params["rewardId"] = engine::Value(unitId);
    sendMessageWithParams("showMopubReward", engine::Value(std::move(params)));
}

// One handler serves all units and learns which one answered from the rewardId member, not from
// the name it was called under.
void KvAdsManager::showMopubRewardAdComplete(engine::Node* /*node*/, const engine::Value& value) {
    // Without a map there is no unit id to look up, so no callback runs and no new load starts.
    if (value.getType() != engine::Value::Type::MAP) {
        NDKHelper::removeSelectorInGroup(GROUP, mopubAnswerName(""));
        return;
    }
    const engine::ValueMap& params = value.asValueMap();
    const std::string unitId = readString(params, "rewardId");
    const bool completed = readBool(params, "isComplete");
    const int reward = readInt(params, "rewardValue");
    RewardAdCallback callback;
    // "abcde" is skipped here and "abcdef" is looked up. Either way the registration is removed
    // and the unit is loaded again below.
    if (unitId.size() > kMaxShortRewardId) {
        auto it = mopubRewardCallbacks_.find(unitId);
        if (it != mopubRewardCallbacks_.end()) {
            // The entry stays, empty; the callback is taken out before it runs.
            callback = std::move(it->second);
            it->second = nullptr;
        }
    }
    // Removed before the callback runs, so a callback that shows the same unit again keeps its new
    // registration.
    NDKHelper::removeSelectorInGroup(GROUP, mopubAnswerName(unitId));
    if (callback) callback(completed, reward);
    // unitId is a copy taken from the answer, so it is still valid whatever the callback did.
    loadMopubRewardAd(unitId);
}

// ---- native ads ----

void KvAdsManager::loadAdmobNative(const std::string& unitId, const std::string& placement) {
    ensureNetworkIds();
    NDKHelper::addSelector(GROUP, kNativeAnswer,
                           [this](engine::Node* node, const engine::Value& value) { loadNativeSuccess(node, value); },
                           nullptr);
    engine::ValueMap params;
    // The configured id replaces a unitId of 9 or fewer characters. The result is sent without a
    // length check, unlike in loadFacebookNative.
    params["nativeId"] = engine::Value(unitId.size() > kMaxShortId ? unitId : admobNativeId_);
    params["name"] = engine::Value(placement);
    sendMessageWithParams("loadAdmobNative", engine::Value(std::move(params)));
}

void KvAdsManager::loadFacebookNative() {
    // The first network's native id acts as the switch: below 5 characters there is no settings
    // message, no registration and no request.
    if (admobNativeId_.size() < kMinUnitId) return;
    ensureNetworkIds();
    NDKHelper::addSelector(GROUP, kNativeAnswer,
                           [this](engine::Node* node, const engine::Value& value) { loadNativeSuccess(node, value); },
                           nullptr);
    sendMessageWithParams("loadFacebookNative", engine::Value());
}

void KvAdsManager::loadNativeSuccess(engine::Node* /*node*/, const engine::Value& /*value*/) {}

void KvAdsManager::loadNativeAd(const std::string& /*unitId*/, const std::string& /*placement*/) {}

bool KvAdsManager::isNativeAdAvailable(const std::string& /*placement*/) { return true; }

void KvAdsManager::setNativeAdPosition(engine::Node* node, bool visible, const std::string& location) {
    if (!node) return;
    // The world position goes through the parent; a detached node has none to send.
    engine::Node* parent = node->getParent();
    if (!parent) return;
    engine::log("setNativeAdPosition");
    // A node's position is expressed in its parent's space, so the parent must do the conversion;
    // using the node itself would apply its own offset again.
    const engine::Vec2 world = parent->convertToWorldSpace(node->getPosition());
    const engine::Size& size = node->getContentSize();
    double frameHeight = 0;
    // Without a view the height stays 0 and the scale below is sent as 0.
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) frameHeight = view->getFrameSize().height;

    // The host's frame is 720 points high with y growing downward.
    engine::ValueMap params;
    params["x"] = engine::Value(static_cast<int>(world.x));
    // Flips the axis: a world y of 200 becomes 520. The casts drop the fraction, so an x of 100.9
    // is sent as 100.
    params["y"] = engine::Value(static_cast<int>(720 - world.y));
    params["width"] = engine::Value(static_cast<int>(size.width));
    params["height"] = engine::Value(static_cast<int>(size.height));
    params["visible"] = engine::Value(visible);
    params["location"] = engine::Value(location);
    // A frame 1080 high gives 1.5. Position and size are sent unscaled, with this factor beside
    // them.
    params["scale"] = engine::Value(frameHeight / 720.0);
    sendMessageWithParams("setNativeAdPosition", engine::Value(std::move(params)));
}

bool KvAdsManager::setNativeAdPositionWithNode(engine::Node* node, const std::string& /*location*/, float /*value*/) {
    return node != nullptr;
}

// Carries no location, so unlike setNativeAdPosition it does not say which ad is meant.
void KvAdsManager::setNativeAdVisible(bool visible) {
    engine::ValueMap params;
    params["visible"] = engine::Value(visible);
    sendMessageWithParams("setNativeAdVisible", engine::Value(std::move(params)));
}

// ---- further formats ----

void KvAdsManager::loadBanner() {
    // Both senders come from the macro in platform/KvAdsManager.cpp and stay silent when their
    // banner id has fewer than 5 characters.
    if (useAdmob) loadAdmobBanner(); else loadMopubBanner();
}

void KvAdsManager::showChartBoostHome() { sendMessageWithParams("showChartBoostHome", engine::Value()); }

// Shares the slot and answer of showRewardAd, so it replaces a rewarded-video callback that is
// still waiting.
void KvAdsManager::showVungleAds(RewardAdCallback callback) { showRewardAd(std::move(callback)); }

// Reports whether a rewarded video is ready, not whether one was played, and requests a load when
// none is.
bool KvAdsManager::isVungleAdsPlayed() { return isRewardAdReady(); }

void KvAdsManager::showVungleAdsComplete(engine::Node* /*node*/, const engine::Value& value) {
    const engine::ValueMap& params = value.asValueMap();
    const bool completed = readBool(params, "isComplete");
    Kvlog::i("%s", completed ? "video complete" : "video not complete");
    RewardAdCallback callback = std::move(vungleCallback_);
    vungleCallback_ = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kVungleAnswer);
    if (callback) callback(completed, readInt(params, "rewardValue"));
}

// These calls go straight to the Java class instead of through the message bridge. The JNI
// signature must match the Java method exactly: "()V" takes nothing and returns nothing, "()Z"
// returns a boolean.
void KvAdsManager::initPollfish() { engine::JavaCall::callStaticVoid(kAdsManager, "initPollfish", "()V"); }

void KvAdsManager::showPollfish() { engine::JavaCall::callStaticVoid(kAdsManager, "showPollfish", "()V"); }

bool KvAdsManager::isPollfishAvailable() { return engine::JavaCall::callStaticBool(kAdsManager, "isPollfishAvailable", "()Z"); }

bool KvAdsManager::isOfferWallAvailable() {
    return engine::JavaCall::callStaticBool(kAdsManager, "isOfferWallAvailable", "()Z");
}

void KvAdsManager::showOfferWall(OfferWallCallback callback) {
    offerWallCallback_ = std::move(callback);  // replaces, even with an empty one
    // The request is a direct Java call but the answer comes over the bridge, so the handler is
    // registered before the wall opens.
    NDKHelper::addSelector(GROUP, kOfferWallAnswer,
                           [this](engine::Node* node, const engine::Value& value) {
                               showOfferWallAdCredited(node, value);
                           },
                           nullptr);
    engine::JavaCall::callStaticVoid(kAdsManager, "showOfferWall", "()V");
}

void KvAdsManager::showOfferWallAdCredited(engine::Node* /*node*/, const engine::Value& value) {
    OfferWallCallback callback = std::move(offerWallCallback_);
    offerWallCallback_ = nullptr;
    NDKHelper::removeSelectorInGroup(GROUP, kOfferWallAnswer);
    // The slot and registration are already cleared, so an answer that is not a map still ends the
    // request, with the callback dropped.
    if (value.getType() != engine::Value::Type::MAP) return;
    const engine::ValueMap& params = value.asValueMap();
    // Credits 10 and totalCredits 50 without the flag give callback(10, 50, false).
    if (callback) callback(readInt(params, "credits"), readInt(params, "totalCredits"), readBool(params, "totalCreditsFlag"));
}

void KvAdsManager::handleAppData(const std::string& json) {
    // A parse error is recorded only in this local document, which is destroyed on return, so
    // malformed text leaves the manager unchanged.
    rapidjson::Document document;
    document.Parse(json.c_str());
    (void)document;
}
