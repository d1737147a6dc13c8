/*
 * Answers the game's calls into the Java layer, so the desktop programs run without a phone. Plain
 * queries return a fixed or option-driven value at once, while bridge messages arrive as JSON, go
 * through onMessage to handle, and may be answered later by a scheduled callback that calls
 * deliver. The ready queries and the ad messages share one flag for rewarded videos. Registered
 * handlers and scheduled work hold a raw pointer to this object, so uninstall has to undo them
 * before it goes away, and the destructor calls it for that reason.
 */
#include "app/host/SimulatedHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/HostRegistry.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Layout.h"
#include "platform/JavaClasses.h"
#include "platform/NDKHelper.h"

#include <jansson.h>

#include <set>
#include <utility>

namespace host {

namespace {

constexpr const char* kBridgeMethod = "ReceiveCppMessage";
// JNI method descriptors: the argument types in parentheses, then the return type, so
// (Ljava/lang/String;)V takes one string and returns nothing. Methods are registered and removed
// by class, name and descriptor together, so a changed descriptor is a different method to the
// registry.
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kBool = "()Z";
constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kStringToBool = "(Ljava/lang/String;)Z";
constexpr const char* kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kStringToDouble = "(Ljava/lang/String;)D";
constexpr const char* kVoid = "()V";
constexpr const char* kNotify = "(Ljava/lang/String;II)V";
// Above every scene's own popups and overlays.
constexpr int kOverlayDepth = 100000;

// Messages that only say something happened (analytics, logs, settings): no answer.
const std::set<std::string> kQuietMessages = {
    "logEvent", "endTimedEvent", "onPageView", "myLog", "setUp", "setUserID", "setAge", "setUpAdsNetworkId",
    "loadAdmobInters", "loadMopubInters", "loadAdmobBanner", "loadMopubBanner", "setNativeAdVisible",
    "setNativeAdPosition", "loadAdmobNative", "loadFacebookNative", "submitScore", "unlockAchievement"};

// Sign-ins and their answers: each fails at once.
const std::pair<const char*, const char*> kSignIns[] = {
    {"loginGooglePlus", "loginGooglePlusCallback"},
    {"loginGameCenter", "loginGameCenterCallback"},
    {"loginApple", "loginAppleCallback"},
};

// A missing argument reads as empty text, so handlers can ask for one without checking the count
// first.
std::string argText(const engine::ValueVector& args, std::size_t i) {
    return i < args.size() ? args[i].asString() : std::string();
}

} // namespace

SimulatedHost::SimulatedHost() : SimulatedHost(Options()) {}

// Only stores the options. Nothing is registered until install() runs.
SimulatedHost::SimulatedHost(Options options) : options_(std::move(options)) {}

SimulatedHost::~SimulatedHost() { uninstall(); }

void SimulatedHost::say(const std::string& line) const {
    if (options_.log) options_.log("host: " + line);
    else engine::logText("host: " + line);
}

void SimulatedHost::install() {
    // A second install() would register each method again and list it twice in registered_, so it
    // does nothing until uninstall() has run.
    if (installed_) return;
    installed_ = true;
    // Each installation starts with a video ready, even if the previous one ended between showing
    // a video and loading the next.
    rewardReady_ = true;
    // Makes a handler that ignores its arguments and returns the value captured here, for answers
    // that stay the same as long as the host is installed.
    auto constant = [](engine::Value value) {
        return [value](const engine::ValueVector&) { return value; };
    };
    // The call itself returns an empty value. Whatever the host has to answer goes back as a
    // separate message through deliver().
    answer(javaclass::kBridge, kBridgeMethod, kStringToVoid, [this](const engine::ValueVector& args) {
        onMessage(argText(args, 0));
        return engine::Value();
    });
    // Reads the flag at the time of the call, so the answer follows the show and load messages.
    // The query below reads the same flag: a video shown through one network makes both report not
    // ready.
    answer(javaclass::kUtils, "isRewardAdReady", kBool,
           [this](const engine::ValueVector&) { return engine::Value(rewardReady_); });
    answer(javaclass::kAdsManager, "isMopubRewardAdReady", kStringToBool,
           [this](const engine::ValueVector&) { return engine::Value(rewardReady_); });
    answer(javaclass::kUtils, "isNetworkAvailable", kBool, constant(engine::Value(true)));
    answer(javaclass::kUtils, "isLoggedIn", kBool, constant(engine::Value(false)));
    answer(javaclass::kUtils, "isAppInstalled", kStringToBool, constant(engine::Value(false)));
    answer(javaclass::kUtils, "getCountryCode", kString, constant(engine::Value("US")));
    answer(javaclass::kUtils, "getDeviceId", kString, constant(engine::Value("desktop-simulated")));
    answer(javaclass::kUtils, "getBuildVersion", kString, constant(engine::Value("1.0")));
    answer(javaclass::kUtils, "getBuildName", kString, constant(engine::Value("desktop")));
    answer(javaclass::kAdsManager, "isIntersReady", kBool, constant(engine::Value(true)));
    answer(javaclass::kAdsManager, "isOfferWallAvailable", kBool, constant(engine::Value(false)));
    answer(javaclass::kAdsManager, "isPollfishAvailable", kBool, constant(engine::Value(false)));
    // The remote service's defaults: loaded, and nothing set remotely.
    answer(javaclass::kFireBase, "fetchAndActivate", kVoid, constant(engine::Value()));
    answer(javaclass::kFireBase, "isLoadedSuccess", kBool, constant(engine::Value(true)));
    answer(javaclass::kFireBase, "getBoolean", kStringToBool, constant(engine::Value(false)));
    // Looks the key up on each call, and a key absent from remoteNumbers gives 0.0. An entry of 5
    // under "default_life" comes back as 5.0.
    answer(javaclass::kFireBase, "getDouble", kStringToDouble, [this](const engine::ValueVector& args) {
        const auto set = options_.remoteNumbers.find(argText(args, 0));
        return engine::Value(set == options_.remoteNumbers.end() ? 0.0 : set->second);
    });
    answer(javaclass::kFireBase, "getString", kStringToString, constant(engine::Value("")));
    answer(javaclass::kFireBase, "getFII", kString, constant(engine::Value("")));
    answer(javaclass::kNotification, "showNotification", kNotify, constant(engine::Value()));
    answer(javaclass::kNotification, "cancelLocalNotification", "(I)V", constant(engine::Value()));
    // The store page (rating, other games) opens nothing: it is logged.
    engine::UrlOpener::setHandler([this](const std::string& url) {
        say("store page " + url);
        return true;
    });
}

void SimulatedHost::answer(const char* classPath, const char* name, const char* signature,
                           std::function<engine::Value(const engine::ValueVector&)> handler) {
    engine::HostRegistry::instance().registerMethod(classPath, name, signature, std::move(handler));
    // Method keeps the pointers and not copies of the text, so the strings passed in have to live
    // until uninstall(), as string literals do.
    registered_.push_back(Method{classPath, name, signature});
}

void SimulatedHost::uninstall() {
    if (!installed_) return;
    installed_ = false;
    auto& registry = engine::HostRegistry::instance();
    // Removal uses the same three texts as registration, which is why they were kept.
    for (const Method& method : registered_)
        registry.unregisterMethod(method.classPath, method.name, method.signature);
    registered_.clear();
    engine::UrlOpener::setHandler(nullptr);
    // Drops the pending ad endings, reward timers and sign-in answers, whose callbacks belong to
    // this target. An ad cut short here therefore sends no completion message.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    removeOverlay();
}

// Wraps the name and parameters in the bridge's envelope and passes the text on before returning.
// A name "interstitialDidDismissScreenComplete" with parameters "{}" becomes
// {"calling_method_name":"interstitialDidDismissScreenComplete","calling_method_params":{}}. With
// empty parameters the second key is left out. Being static, it works from callbacks that capture
// no host.
bool SimulatedHost::deliver(const std::string& name, const std::string& paramsJson) {
    json_t* message = json_object();
    // json_object_set_new takes over the reference it is given, so the message owns its name and
    // parameters and one json_decref frees the whole tree.
    json_object_set_new(message, "calling_method_name", json_string(name.c_str()));
    if (!paramsJson.empty()) {
        json_error_t error;
        // JSON_DECODE_ANY also accepts a bare value such as 5 or true, where the default takes
        // just an object or array.
        json_t* params = json_loads(paramsJson.c_str(), JSON_DECODE_ANY, &error);
        if (!params) {
            json_decref(message);
            return false;
        }
        json_object_set_new(message, "calling_method_params", params);
    }
    char* text = json_dumps(message, JSON_COMPACT);
    json_decref(message);
    // json_dumps returns memory the caller has to free, or null on failure. Copying first lets it
    // be freed before the game's handler runs.
    const std::string copy = text ? text : "";
    free(text);
    NDKHelper::handleMessageText(copy);
    return true;
}

// Unpacks the same envelope that deliver() builds. Text that does not parse, or has no string as
// its name, is dropped without being recorded.
void SimulatedHost::onMessage(const std::string& json) {
    json_error_t error;
    json_t* root = json_loads(json.c_str(), 0, &error);
    if (!root) return;
    json_t* name = json_object_get(root, "calling_method_name");
    const std::string messageName = json_is_string(name) ? json_string_value(name) : "";
    // The name was copied and the parameters are converted before json_decref, because root owns
    // both nodes.
    const engine::Value params = NDKHelper::getValueFromJson(json_object_get(root, "calling_method_params"));
    json_decref(root);
    if (messageName.empty()) return;
    // Recorded before handling, so messages that handle() ignores still show in
    // messagesReceived().
    received_.push_back(messageName);
    handle(messageName, params);
}

void SimulatedHost::handle(const std::string& name, const engine::Value& params) {
    if (kQuietMessages.count(name)) return;
    if (name == "loadAdmobReward" || name == "loadMopubReward") {
        // A video is already waiting, so no timer is needed.
        if (rewardReady_) return;
        if (!options_.autoAnswer) {
            rewardReady_ = true;
            return;
        }
        after(options_.rewardReadySeconds, "rewardReady", [this] { rewardReady_ = true; });
        return;
    }
    if (name == "showAdmobReward" || name == "showMopubReward") {
        say("rewarded video shown");
        // Cleared with autoAnswer on or off, so the game has to send a load message before the
        // ready queries say true again.
        rewardReady_ = false;
        if (!options_.autoAnswer) return;
        playAd("Rewarded video (simulated)", options_.rewardAdSeconds, [] {
            deliver("showRewardAdComplete", "{\"isComplete\":true,\"rewardValue\":1}");
        });
        return;
    }
    if (name == "showAdmobInters" || name == "showMopubInters") {
        say("interstitial shown");
        if (!options_.autoAnswer) return;
        playAd("Advertisement (simulated)", options_.interstitialSeconds,
               [] { deliver("interstitialDidDismissScreenComplete", "{}"); });
        return;
    }
    // The banner has no place on the desktop screen: nothing to show or hide.
    if (name == "showAdmobBanner" || name == "showMopubBanner" || name == "hideAdmobBanner" ||
        name == "hideMopubBanner")
        return;
    if (name == "rateAlert") return say("rate request");
    for (const auto& signIn : kSignIns) {
        if (name != signIn.first) continue;
        say(name + ": not available");
        if (!options_.autoAnswer) return;
        // A copy of the text, captured by value below, because the callback runs after this
        // function has returned.
        const std::string answer = signIn.second;
        // Even with no delay the answer goes through the scheduler, so the failure does not arrive
        // inside the game's own sign-in call.
        after(0.0f, answer, [answer] { deliver(answer, "{\"isComplete\":false,\"id\":\"\"}"); });
        return;
    }
    // rfind with position 0 can match only at the start, so this tests for a prefix: "shareScore"
    // matches and "myshare" does not. These requests are logged and get no message back.
    if (name.rfind("facebook", 0) == 0 || name.rfind("share", 0) == 0 || name == "connect" ||
        name == "showLeaderBoard" || name == "showAchievement")
        return say(name + ": not available");
    say("message " + name + (params.isNull() ? "" : " with parameters"));
}

// Schedules work under this object and the key "host." plus the given one, such as "host.ad".
// Using this as the target lets uninstall() cancel it together with the rest.
void SimulatedHost::after(float seconds, const std::string& key, std::function<void()> work) {
    // Runs once on the engine's frames, so it stops while the frame loop is stopped.
    engine::Director::getInstance()->getScheduler()->schedule(
        [work](float) { work(); }, this, seconds, 0, 0.0f, false, "host." + key);
}

// Puts up the cover, waits, takes it down and then calls finished. With no running scene there is
// no cover, but the wait and the call still happen, so the game gets its answer.
void SimulatedHost::playAd(const std::string& title, float seconds, std::function<void()> finished) {
    // overlay_ has room for one retained cover, so an earlier one has to be released before the
    // pointer is overwritten.
    removeOverlay();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        // A full-screen cover that swallows every touch, as the phone's ad activity does.
        auto* cover = engine::ui::Layout::create();
        const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
        cover->setContentSize(visible.size);
        cover->setPosition(visible.origin);
        cover->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        cover->setBackGroundColor(engine::Rgb(20, 20, 28));
        cover->setBackGroundColorOpacity(235);
        cover->setTouchEnabled(true);
        cover->setSwallowTouches(true);
        if (auto* label = engine::Label::createWithTTF(title, "fonts/arial.ttf", 40)) {
            // The label sits in the cover's own space, so the visible origin is not added. For a
            // 640 x 960 area starting at (0, 100) the cover goes to (0, 100) and the label to
            // (320, 480).
            label->setPosition(engine::Vec2(visible.size.width / 2, visible.size.height / 2));
            cover->addChild(label);
        }
        scene->addChild(cover, kOverlayDepth, std::string(kOverlayName));
        // This object's own reference. Without it, a scene that goes away during the ad would free
        // the cover and leave overlay_ dangling. removeOverlay() gives it back.
        cover->retain();
        overlay_ = cover;
        // A scene that replaces the one below during the ad gets the cover too, as the
        // phone's ad stays over whatever the game shows.
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float) { followRunningScene(); }, this, 0.0f, false, "host.follow");
    }
    after(seconds, "ad", [this, finished] {
        // The cover goes first, so adShowing() is already false when the game hears that the ad is
        // over.
        removeOverlay();
        finished();
    });
}

// Does nothing while the cover is already in the running scene, so the move happens only on a
// change of scene.
void SimulatedHost::followRunningScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!overlay_ || !scene || overlay_->getParent() == scene) return;
    // Passing false keeps the cover's own actions and callbacks alive for the move. The reference
    // taken in playAd() keeps the node itself alive between the two parents.
    overlay_->removeFromParentAndCleanup(false);
    scene->addChild(overlay_, kOverlayDepth, std::string(kOverlayName));
}

void SimulatedHost::removeOverlay() {
    // Stops the follow callback before the cover goes. With no cover up, this is all the call
    // does.
    engine::Director::getInstance()->getScheduler()->unschedule("host.follow", this);
    if (!overlay_) return;
    overlay_->removeFromParentAndCleanup(true);
    // Balances the retain() in playAd(). Clearing the pointer then makes a second call harmless
    // and adShowing() false.
    overlay_->release();
    overlay_ = nullptr;
}

} // namespace host
