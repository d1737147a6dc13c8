// The level map's HUD: coins, the lives texts and their per-second refresh, unlimited
// lives, the refresh 0.2 s after "refreshEvent", the banner rule, the buttons, and the
// one-time booster gift after the milestone levels.

#include "LevelMapFixture.h"

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"
#include "engine/ui/Text.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/map/LayerSelectLevel_Hud.h"
#include "screens/popups/LayerBuyLive.h"
#include "screens/popups/LayerDailyBonus.h"
#include "screens/popups/LayerDailyMission.h"
#include "screens/popups/LayerSetting.h"
#include "screens/slot/LayerSlotMachine.h"
#include "services/DailyEvents.h"
#include "services/UserData.h"
#include "services/Utils.h"

#include <string>

namespace {

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

// Gives "<missing>" both when no widget has the name and when it is not a LabelWidget, which keeps
// a lookup failure apart from a label that is really empty.
std::string textOf(LayerSelectLevel_Hud* hud, const std::string& name) {
    auto* label = dynamic_cast<engine::ui::LabelWidget*>(hud->topBar->findChildRecursive(name));
    return label ? label->getString() : std::string("<missing>");
}

// A name that finds no node reads as hidden, so an expectation of "hidden" also holds for an
// absent widget.
bool visibleIn(LayerSelectLevel_Hud* hud, const std::string& name) {
    engine::Node* node = hud->topBar->findChildRecursive(name);
    return node && node->isVisible();
}

// The toast's text once it shows (0.1 s after it is asked for), "" when none shows.
std::string toastText() {
    engine::Node* toast = scene()->getChildByName(Utils::kToastName);
    auto* label = toast ? dynamic_cast<engine::ui::Text*>(toast->getChildByName("lbText")) : nullptr;
    return label ? label->getString() : std::string();
}

// The default is false, so a flag that was never written and one stored as false look the same
// here.
bool settingsFlag(const std::string& key) {
    return engine::SettingsStore::getInstance()->getBoolForKey(key.c_str(), false);
}

// Adds a pinned clock to the map fixture, so that countdown texts depend on what a test sets and
// not on the time of the run.
class MapHudTest : public LevelMapTest {
protected:
    void SetUp() override {
        LevelMapTest::SetUp();
        // Adding whole days of 86400 seconds keeps the time at midnight. The base set-up has
        // already reset DailyEvents by now, so the reset is repeated below to start it from the
        // pinned time.
        engine::clock::pin(1767225600 + 10 * 86400);  // a fixed day, 00:00 UTC
        DailyEvents::resetForTests();
    }
    // The clock is released last, so the base teardown still runs under the pinned time.
    void TearDown() override {
        LevelMapTest::TearDown();
        engine::clock::reset();
    }
    // Runs the 40 frames of openPage, so the HUD has done its entry refresh when this returns.
    // State that the entry reads has to be set before the call. Null means the map did not open.
    LayerSelectLevel_Hud* openHud() {
        LayerSelectLevel* map = openPage(1);
        return map ? map->hud : nullptr;
    }
};

} // namespace

// Both functions are static and need no scene, hence a plain TEST. The key is the level number,
// unpadded, between a fixed prefix and suffix, and it is built for any number in the table, even
// 0. The picture is what marks a milestone: 5, 10, 20 and 40 have one, while 6, 0 and 1234 give an
// empty name.
TEST(MapHudRules, GiftFlagKeysCarryTheLevelNumberAndOnlyMilestonesHaveAPicture) {
    struct Case {
        int level;
        const char* key;
        const char* image;
    };
    const Case cases[] = {{5, "nawnn5czdrevrbgp", "a.png"},     {10, "nawnn10czdrevrbgp", "b.png"},
                          {20, "nawnn20czdrevrbgp", "c.png"},   {40, "nawnn40czdrevrbgp", "d.png"},
                          {6, "nawnn6czdrevrbgp", ""},          {0, "nawnn0czdrevrbgp", ""},
                          {1234, "nawnn1234czdrevrbgp", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerSelectLevel_Hud::giftFlagKey(c.level), c.key) << c.level;
        EXPECT_EQ(LayerSelectLevel_Hud::giftImage(c.level), c.image) << c.level;
    }
}

TEST_F(MapHudTest, LivesTextsShowTheCountAndTheTimeToTheNextLifeOrFull) {
    DailyEvents* daily = DailyEvents::share();
    daily->setBonusLifeMax(5);
    daily->setCurrentLife(3);
    // 12 * 60 + 5 is 725 seconds ahead of the pinned clock, which the label shows as "12:05". It
    // is set before the HUD opens because the entry refresh writes the first texts.
    daily->setTimeToAddLife(daily->getCurrentTime() + 12 * 60 + 5);
    UserData::share()->setCoin(345);
    LayerSelectLevel_Hud* hud = openHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(textOf(hud, "lbLifeTotal"), "3");
    // The page opened 40 frames ago: the first refresh ran at entry, the per-second one not yet.
    EXPECT_EQ(textOf(hud, "lbLifeTime"), "12:05");
    EXPECT_EQ(textOf(hud, "lbLifeTimeT"), "12:05");
    EXPECT_EQ(textOf(hud, "lbCoin"), "345");
    EXPECT_EQ(textOf(hud, "lbCoinT"), "345");

    // 725 - 60 leaves 665 seconds, or "11:05". The second of frames run next does not shorten it,
    // because the pinned clock moves by advance() and not by frames.
    engine::clock::advance(60);
    runSeconds(1.0f);
    EXPECT_EQ(textOf(hud, "lbLifeTime"), "11:05") << "the one-second step refreshes the time";

    // Five lives out of a maximum of five: the next one-second step replaces the countdown with
    // "Full", though the time to the next life is still set.
    daily->setCurrentLife(5);
    runSeconds(1.0f);
    EXPECT_EQ(textOf(hud, "lbLifeTotal"), "5");
    EXPECT_EQ(textOf(hud, "lbLifeTime"), "Full");
    EXPECT_EQ(textOf(hud, "lbLifeTimeT"), "Full");
    EXPECT_TRUE(visibleIn(hud, "btnLifeAdd"));
}

TEST_F(MapHudTest, UnlimitedLivesHideTheLivesGroupForGood) {
    // A maximum of 10 puts the HUD into its unlimited mode, which the 5 used elsewhere does not.
    // It is set before opening because the group is expected to be hidden as soon as the page is
    // up.
    DailyEvents::share()->setBonusLifeMax(10);
    LayerSelectLevel_Hud* hud = openHud();
    ASSERT_NE(hud, nullptr);
    for (const char* name : {"lifeBg", "lifeImage", "lbLifeTotal", "lbLifeTime", "lbLifeTimeT", "btnLifeAdd"})
        EXPECT_FALSE(visibleIn(hud, name)) << name;
    // Long enough for a one-second step to find unlimited lives and stop itself. The two seconds
    // after the maximum drops to 5 would include another step if it were still scheduled.
    runSeconds(1.5f);
    DailyEvents::share()->setBonusLifeMax(5);  // the step stopped: nothing shows the group again
    runSeconds(2.0f);
    EXPECT_FALSE(visibleIn(hud, "btnLifeAdd"));
}

TEST_F(MapHudTest, RefreshEventUpdatesCoinsAndLivesAFifthOfASecondLater) {
    DailyEvents::share()->setBonusLifeMax(5);
    LayerSelectLevel_Hud* hud = openHud();
    ASSERT_NE(hud, nullptr);
    // Both values change after the entry refresh, so the HUD still shows the old ones until
    // something refreshes it.
    UserData::share()->setCoin(77);
    DailyEvents::share()->setCurrentLife(2);
    // Static, so the caller needs no HUD pointer. The two waits bracket the 0.2 s delay: at 0.1 s
    // the old coins still stand, at 0.25 s the new ones are in.
    LayerSelectLevel_Hud::updateHud();
    runSeconds(0.1f);
    EXPECT_NE(textOf(hud, "lbCoin"), "77");
    runSeconds(0.15f);
    EXPECT_EQ(textOf(hud, "lbCoin"), "77");
    EXPECT_EQ(textOf(hud, "lbLifeTotal"), "2");
}

// No answer for getBoolean is registered here, so the switch keeps the fake host's default.
TEST_F(MapHudTest, WithoutTheRemoteBannerSwitchTheBannerAndItsStripAreHidden) {
    LayerSelectLevel_Hud* hud = openHud();
    ASSERT_NE(hud, nullptr);
    engine::Node* strip = hud->bottomBar->getChildByName("bottom_bar_1");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(MapHudTest, WithTheRemoteBannerSwitchOnATallScreenTheStripStays) {
    // Registered before the page opens, because the banner rule is applied while the HUD is being
    // set up. Keys other than "used_banner" answer false.
    host->on("com/kovira/lib/KvFireBase", "getBoolean", "(Ljava/lang/String;)Z", [](const engine::ValueVector& args) {
        return engine::Value(!args.empty() && args[0].asString() == "used_banner");
    });
    LayerSelectLevel_Hud* hud = openHud();  // 720 x 1280: aspect 0.5625
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->bottomBar->getChildByName("bottom_bar_1")->isVisible());
}

TEST_F(MapHudTest, ButtonsOpenTheirPopupsAndTheCoinButtonOnlyClicks) {
    DailyEvents::share()->setBonusLifeMax(5);
    LayerSelectLevel_Hud* hud = openHud();
    ASSERT_NE(hud, nullptr);
    const int children = static_cast<int>(scene()->getChildrenCount());
    // Calls the handler directly, with a null sender. An unchanged child count on the scene shows
    // that no popup was added.
    hud->cb_coin(nullptr, engine::ui::TouchEventType::ENDED);
    EXPECT_EQ(static_cast<int>(scene()->getChildrenCount()), children);

    struct Case {
        const char* path;
        bool (*have)();
        const char* name;
    };
    const Case cases[] = {
        {"LayerSelectLevel/LayerSelectLevel_Hud/layer_selectlevel_bottombar/mainNode/_btn_setting", &LayerSetting::have,
         "LayerSetting"},
        {"LayerSelectLevel/LayerSelectLevel_Hud/layer_selectlevel_topbar/mainNode/btnLifeAdd", &LayerBuyLive::have,
         "LayerBuyLive"},
        {"LayerSelectLevel/LayerSelectLevel_Hud/layer_selectlevel_topbar/mainNode/btnSignIn", &LayerDailyBonus::have,
         "LayerDailyBonus"},
        {"LayerSelectLevel/LayerSelectLevel_Hud/layer_selectlevel_topbar/mainNode/btnDailyEvents",
         &LayerDailyMission::have, "LayerDailyMission"},
        {"LayerSelectLevel/LayerSelectLevel_Hud/layer_selectlevel_topbar/mainNode/btnSlot", &LayerSlotMachine::have,
         "LayerSlotMachine"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(tapPath(c.path)) << c.path;
        EXPECT_TRUE(c.have()) << c.name;
        // An open popup would cover the map, so each one is taken off and given two frames to go
        // before the next button is tapped.
        scene()->removeChildByName(c.name);
        runFrames(2);
    }
}

TEST_F(MapHudTest, TheBoosterGiftShowsOnceAfterAMilestoneAndWritesNothingOtherwise) {
    // Set before opening, since the gift is decided as the HUD enters. The flag is expected while
    // the gift is still on screen, so it is written when the gift is shown and not when its clip
    // ends.
    UserData::share()->setLevelPassed(5);
    LayerSelectLevel_Hud* hud = openHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(settingsFlag("nawnn5czdrevrbgp"));
    engine::Node* gift = hud->getChildByName(LayerSelectLevel_Hud::kGiftName);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getLocalZOrder(), 111);
    auto* item = dynamic_cast<engine::ui::ImageView*>(gift->findChildRecursive("item"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getTextureFile(), "a.png");
    runSeconds(2.0f);  // the clip "in" is 2 s long
    // Carries the time past the end of the clip and past the 0.1 s the toast takes to appear.
    runSeconds(0.2f);
    EXPECT_EQ(hud->getChildByName(LayerSelectLevel_Hud::kGiftName), nullptr);
    EXPECT_EQ(toastText(), "You received +5 item");

    // The two refusals have different causes: level 5 already has its flag, while level 6 is no
    // milestone. The second must not write a flag either, which the next check confirms.
    EXPECT_FALSE(hud->showReceiveItemBonus(5)) << "shown before";
    EXPECT_FALSE(hud->showReceiveItemBonus(6));
    EXPECT_FALSE(settingsFlag("nawnn6czdrevrbgp"));
    EXPECT_EQ(hud->getChildByName(LayerSelectLevel_Hud::kGiftName), nullptr);
}
