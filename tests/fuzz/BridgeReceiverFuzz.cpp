// The host bridge receiver on any message, with the game's real answer handlers
// registered as the requests register them. The bytes are the message as UTF-8, or,
// after a leading 0xFF byte, the Java string's UTF-16 code units (little-endian), so
// lone surrogates reach the receiver too.

#include "FuzzSupport.h"

#include "engine/base/Utf8.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "platform/KvAdsManager.h"
#include "platform/KvFacebook.h"
#include "platform/KvGameServices.h"
#include "platform/KvUtils.h"
#include "platform/NDKHelper.h"
#include "tests/platform/FakeJavaString.h"

namespace {

// Every answer the game waits for, registered the way its request registers it.
void registerRealHandlers(engine::Node* target) {
    KvFacebook* facebook = KvFacebook::getInstance();
    facebook->login(target, [] {}, [] {});
    facebook->loadProfile(target, [] {}, [] {});
    facebook->share(target, "https://example.invalid/a.png", [] {});
    facebook->sendRequest(engine::Value(engine::ValueMap{}), target, [](const engine::ValueMap&) {});
    facebook->getAppRequest(target, [](const engine::ValueMap&) {});
    facebook->deleteRequest("1", "data", target, [](const engine::ValueMap&) {});
    KvGameServices* services = KvGameServices::getInstance();
    services->loginGooglePlus([](bool, const std::string&) {});
    services->loginGameCenter([](bool, const std::string&) {});
    services->loginApple([](bool, const std::string&) {});
    KvAdsManager* ads = KvAdsManager::getInstance();
    ads->showInterstitial([] {});
    ads->showRewardAd([](bool, int) {});
    ads->showMopubRewardAd("", [](bool, int) {});
    ads->showMopubRewardAd("unit", [](bool, int) {});
    ads->loadNativeAd("", "home");
    ads->showOfferWall([](int, int, bool) {});
    ads->showVungleAds([](bool, int) {});
    KvUtils::getInstance()->inviteFacebook([](engine::Node*, const engine::Value&) {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    engine::Director::getInstance()->step(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NDKHelper::reset();
    KvFacebook::resetForTests();
    KvGameServices::resetForTests();
    KvAdsManager::resetForTests();
    engine::Node* target = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(target);
    registerRealHandlers(target);

    std::u16string chars;
    if (size > 0 && data[0] == 0xFF) {
        for (size_t i = 1; i + 1 < size; i += 2) chars.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        chars = engine::utf8ToUtf16(fuzz::text(data, size));
    }
    fake_jni::deliverToReceiver(std::move(chars));
    engine::Director::getInstance()->step(1.0f / 60);  // whatever the answer scheduled
    target->removeFromParent();
    NDKHelper::reset();
    fuzz::drainPool();
    return 0;
}
