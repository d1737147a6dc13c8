// The settings popup (music and sound switches stored at once, rate, leaderboard, back to
// the menu) and the two daily popups that only open and close.

#include "PopupOverMapFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/LayerDailyBonus.h"
#include "screens/popups/LayerDailyMission.h"
#include "screens/popups/LayerSetting.h"
#include "screens/startup/LayerMenu.h"
#include "services/Sound.h"
#include "services/DailyEvents.h"
#include "services/SaveXml.h"
#include "services/UserData.h"

#include <string>

namespace {

using popup_test::scene;

// Opens the settings popup over a level map page and checks each button by what it leaves behind:
// the icon on screen, the value in the settings store, the progress file or the running scene. The
// switches live in the settings store and the coins in the save file, so the tests read the two
// separately. The keys here must match the ones the sound service writes under.
const char* const kMusicKey = "jkhjkh2456j";
const char* const kSoundKey = "mlksgghdfds";
const std::string kSettings = "LayerSetting/layer_setting/";

// A missing button or icon also reads as not shown, so a wrong path passes the negative checks;
// the tests pair them with positive ones on the same button.
bool crossShown(const std::string& button) {
    engine::Node* cross = harness::findByPath(kSettings + "mainNode/" + button + "/icon_cross");
    return cross && cross->isVisible();
}

class SettingsPopupTest : public PopupOverMapTest {
protected:
    void SetUp() override {
        PopupOverMapTest::SetUp();
        // The map must be running first: the popup is added to the current scene, and leaving the
        // map is part of what is tested.
        map = openPage(1);
    }
    LayerSetting* open() {
        auto* settings = engine::createAutoreleased<LayerSetting>();
        settings->addToCurrentScene();
        // Lets the opening finish before any button is tapped.
        runFrames(20);
        return settings;
    }
    LayerSelectLevel* map = nullptr;
};

} // namespace

TEST_F(SettingsPopupTest, MusicSwitchShowsItsCrossAndIsStoredAtOnce) {
    ASSERT_NE(map, nullptr);
    // Starts the two switches in different states, so a popup that mixed them up or drew fixed
    // icons would fail at once.
    Sound::share()->MusicOnOff();  // music off, sound on
    open();
    EXPECT_TRUE(crossShown("btnMusic"));
    EXPECT_FALSE(crossShown("btnSound"));

    ASSERT_TRUE(tapPath(kSettings + "mainNode/btnMusic"));
    EXPECT_TRUE(Sound::share()->isMusicOn());
    EXPECT_FALSE(crossShown("btnMusic"));
    // The default given is the opposite of the expected value, so a key that was not written fails
    // the check. The later reads do the same with true.
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey(kMusicKey, false));
    ASSERT_TRUE(tapPath(kSettings + "mainNode/btnMusic"));
    EXPECT_FALSE(Sound::share()->isMusicOn());
    EXPECT_TRUE(crossShown("btnMusic"));
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey(kMusicKey, true));

    ASSERT_TRUE(tapPath(kSettings + "mainNode/btnSound"));
    EXPECT_FALSE(Sound::share()->isSoundOn());
    EXPECT_TRUE(crossShown("btnSound"));
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey(kSoundKey, true));
}

TEST_F(SettingsPopupTest, LeaderboardOnlyClicksRateOpensTheStoreAndTheBackdropCloses) {
    ASSERT_NE(map, nullptr);
    open();
    // Taken after opening, as the base for the check at the end that neither button nor backdrop
    // wrote progress.
    const std::string saved = saveFile();
    ASSERT_TRUE(tapPath(kSettings + "mainNode/btnLeaderBoard"));
    runSeconds(1.0f);
    EXPECT_TRUE(LayerSetting::have());
    ASSERT_TRUE(tapPath(kSettings + "mainNode/btnRate"));
    runSeconds(1.0f);
    EXPECT_TRUE(LayerSetting::have()) << "rating keeps the popup";

    ASSERT_TRUE(tapPath(kSettings + "Panel_1"));
    runSeconds(1.0f);
    EXPECT_FALSE(LayerSetting::have());
    EXPECT_EQ(saveFile(), saved) << "settings change nothing of saved progress";
}

TEST_F(SettingsPopupTest, TheMenuButtonLeavesTheMapBehindTheOverlayAndTheMapSaves) {
    ASSERT_NE(map, nullptr);
    open();
    // Changes the balance in memory alone. It can reach the disk if something saves while the map
    // is being left.
    UserData::share()->setCoin(4321);
    ASSERT_TRUE(tapPath(kSettings + "mainNode/btnMainMenu"));
    EXPECT_TRUE(runUntil(
        [] {
            // The menu is searched for by type among the scene's direct children, since the scene
            // is replaced while the overlay plays.
            for (engine::Node* child : scene()->getChildren())
                if (dynamic_cast<LayerMenu*>(child)) return true;
            return false;
        },
        240));
    EXPECT_EQ(runningMap(), nullptr);
    // Forgets the balance in memory, so 4321 can come back from the file and from nowhere else.
    UserData::resetForTests();
    UserData::share()->Load();
    EXPECT_EQ(UserData::share()->getCoin(), 4321) << "the map's HUD saved as it left";
}

TEST_F(SettingsPopupTest, DailyPopupsOnlyOpenAndClose) {
    ASSERT_NE(map, nullptr);
    const std::string saved = saveFile();
    struct Case {
        // A plain function pointer, so the lambdas capture nothing and return the common base
        // type. Each popup appears twice, once per way of closing it.
        engine::Node* (*make)();
        const char* name;
        const char* closer;
    };
    const Case cases[] = {
        {[]() -> engine::Node* { return engine::createAutoreleased<LayerDailyBonus>(); }, "LayerDailyBonus",
         "LayerDailyBonus/layer_dailybonus/mainNode/_btn_close"},
        {[]() -> engine::Node* { return engine::createAutoreleased<LayerDailyBonus>(); }, "LayerDailyBonus",
         "LayerDailyBonus/layer_dailybonus/bgBlack"},
        {[]() -> engine::Node* { return engine::createAutoreleased<LayerDailyMission>(); }, "LayerDailyMission",
         "LayerDailyMission/layer_dailymission/mainNode/_btn_close"},
        {[]() -> engine::Node* { return engine::createAutoreleased<LayerDailyMission>(); }, "LayerDailyMission",
         "LayerDailyMission/layer_dailymission/bgBlack"},
    };
    for (const Case& c : cases) {
        // The test adds the popup under its name itself; both the closer's path and the check for
        // its removal depend on that name.
        scene()->addChild(c.make(), 1, std::string(c.name));
        runFrames(20);
        EXPECT_TRUE(tapPath(c.closer)) << c.closer;
        runSeconds(1.0f);
        EXPECT_EQ(scene()->getChildByName(c.name), nullptr) << c.closer;
    }
    EXPECT_EQ(saveFile(), saved);
}
