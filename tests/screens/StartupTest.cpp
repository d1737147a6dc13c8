// The road from the launch to the first playable screen: the delegate's start-up, the
// splash's two steps and its hand-over (menu or straight into level 1), the menu's
// initialiser (aspect rules, music, events) and its two buttons, on the shipped data.
#include "support/EngineTest.h"
#include "support/FakeHost.h"

#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Widget.h"
#include "match/LayerGamePlay.h"
#include "platform/KvAdsManager.h"
#include "screens/common/PopupParts.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/startup/AppDelegate.h"
#include "screens/startup/LayerMenu.h"
#include "screens/startup/SplashLayer.h"
#include "screens/startup/TextureArchiveKey.h"
#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/SaveXml.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the real application delegate against a fake host and steps frames by hand, from launch
// through the splash to the menu, the map or level 1. Saved progress picks the road: without a
// star on level 1 the splash goes straight into the game, with one it builds the menu. Services
// are process-wide singletons, so the fixture resets them around each test, and progress has to be
// saved before launch reads it. Some menu tests skip the launch and build the layer directly.
class StartupTest : public EngineTest {
protected:
    // Points the file lookup at the shipped resources, so these tests depend on the real layouts
    // and data tables.
    std::string fixtureRoot() const override { return std::string(GAME_SOURCE_DIR) + "/Resources/"; }
    void SetUp() override {
        EngineTest::SetUp();
        engine::setLogSink([](const std::string&) {});
        harness::useGameView(720, 1280);
        // Clears the cached rectangle so that one left by another test's view size is not used
        // with this 720 by 1280 view.
        VisibleRect::s_visibleRect = engine::Rect();
        SaveXml::destroyInstance();  // the save file of this test's writable directory
        UserData::resetForTests();
        Sound::resetForTests();
        FbRemoteConfig::resetForTests();
        DailyEvents::resetForTests();
        KvAdsManager::resetForTests();
        popup_parts::resetMissingLogForTests();
        // Created after the services are reset, so its records hold the calls made by this test.
        host = std::make_unique<harness::FakeHost>();
    }
    void TearDown() override {
        // The delegate goes before the engine it drives, and the host outlives both, so calls made
        // during shutdown still find it.
        delegate.reset();
        SaveXml::destroyInstance();
        EngineTest::TearDown();
        host.reset();
        KvAdsManager::resetForTests();
    }

    // Saved progress as an earlier run left it.
    static void saveProgress(int starsOnLevel1, int levelsPassed) {
        // Writes the progress, then drops the copy in memory, so what a test sees after launch was
        // read from the file.
        UserData::share()->setNumberStar(1, starsOnLevel1);
        UserData::share()->setLevelPassed(levelsPassed);
        UserData::share()->save();
        UserData::resetForTests();
    }
    void launch() {
        delegate = std::make_unique<AppDelegate>();
        // The context attributes are set before the launch call, which creates the view.
        delegate->initGLContextAttrs();
        ASSERT_TRUE(delegate->applicationDidFinishLaunching());
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    template <typename T>
    static T* screen() {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        // Looks at the running scene's direct children and returns the first of the wanted type.
        // Null means either no scene or no such screen, and the wait loops rely on that.
        for (engine::Node* child : scene->getChildren())
            if (auto* typed = dynamic_cast<T*>(child)) return typed;
        return nullptr;
    }
    int bridgeMessagesWith(const std::string& text) const {
        const std::vector<std::string> messages = host->bridgeMessages();
        // Counts messages that contain the text anywhere, so a short text may also match longer
        // messages.
        return int(std::count_if(messages.begin(), messages.end(),
                                 [&](const std::string& m) { return m.find(text) != std::string::npos; }));
    }
    static bool musicStarted(const std::string& key) {
        const std::vector<std::string> played = engine::AudioEngine::recorder().playedPaths();
        const std::string path = Sound::pathForKey(key);
        // An unknown key gives an empty path, which is rejected first so that it can't match a
        // played entry.
        return !path.empty() && std::find(played.begin(), played.end(), path) != played.end();
    }
    // Frames until one second of splash has passed (60 frames of summed float seconds,
    // with one frame of slack).
    static void runToHandOver() {
        runUntil([] { return !screen<SplashLayer>(); }, 62);
    }
    // The menu's overlay uncovers it (and takes touches) for half a second once it shows.
    static void runToMenuUncovered() {
        runToHandOver();
        // The overlay takes touches for its half second; the extra 0.05 s makes sure that the next
        // tap reaches the menu.
        runSeconds(0.55f);
    }

    std::unique_ptr<harness::FakeHost> host;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(StartupTest, LaunchConfiguresTheEngineLoadsTheDataAndRunsTheSplash) {
    // Two stars and no level passed: a value that a fresh start would not show, which proves that
    // launch loaded the file.
    saveProgress(2, 0);
    launch();
    auto* director = engine::Director::getInstance();
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(720, 1280));
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
    // This path is set by the delegate and replaces whatever search paths stood before.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"../../../Resources/"});
    const engine::GLContextAttrs attrs = engine::AppDelegate::getGLContextAttrs();
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);

    EXPECT_EQ(UserData::share()->getNumberStar(1), 2) << "saved progress is loaded";
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_play.png"), nullptr);
    EXPECT_GT(MTile::_tileSize.width, 0) << "the board statics come from the configuration";
    EXPECT_FALSE(Sound::pathForKey("button_click").empty()) << "the sound table is read";
    EXPECT_FALSE(engine::TextureCache::getInstance()->hasArchiveKey()) << "the default build has no archive key";
    ASSERT_NE(screen<SplashLayer>(), nullptr);
    EXPECT_EQ(host->countCalls("fetchAndActivate"), 1);
    EXPECT_EQ(bridgeMessagesWith("hideAdmobBanner"), 1);
}

TEST_F(StartupTest, FirstRunGoesStraightIntoLevelOneAfterOneSecond) {
    launch();
    // 58 of 60 frames is about 0.97 s, just short of the hand-over but well past the half-second
    // preparation.
    runFrames(58);
    ASSERT_NE(screen<SplashLayer>(), nullptr) << "the splash shows for one second";
    EXPECT_TRUE(screen<SplashLayer>()->prepared);
    runToHandOver();
    auto* game = screen<LayerGamePlay>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(running()->getChildByName("LayerMissionInfo"), nullptr) << "no goal popup";
    EXPECT_EQ(screen<LayerMenu>(), nullptr);
    // The menu announces itself to the host when built, so no message means that it was not even
    // prepared in the background.
    EXPECT_EQ(bridgeMessagesWith("LAYER_MENU"), 0) << "no menu was built";
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(SplashLayer::kPicture), nullptr)
        << "the splash removes its picture";
}

TEST_F(StartupTest, StarOnLevelOneBuildsTheMenuAtHalfASecondAndShowsItAtOne) {
    saveProgress(1, 3);
    launch();
    // The preparation is due at half a second, about 30 frames; the limit of 40 ends well before
    // the hand-over at 60.
    runUntil([] { return screen<SplashLayer>() && screen<SplashLayer>()->prepared; }, 40);
    SplashLayer* splash = screen<SplashLayer>();
    ASSERT_NE(splash, nullptr);
    // The menu's scene exists already but is not running yet: the splash holds it until the full
    // second is over.
    ASSERT_NE(splash->menuScene, nullptr);
    EXPECT_TRUE(musicStarted("music_menu")) << "the menu's music starts under the splash";
    EXPECT_EQ(bridgeMessagesWith("LAYER_MENU"), 1);
    EXPECT_FALSE(splash->replaced);
    runToHandOver();
    ASSERT_NE(screen<LayerMenu>(), nullptr);
    EXPECT_EQ(bridgeMessagesWith("LAYER_MENU"), 1) << "built once";
}

TEST_F(StartupTest, OneLongFirstFrameRunsBothStepsAndHandsOver) {
    saveProgress(1, 3);
    launch();
    // 1.2 s passes both the half-second and the one-second mark in a single update, so the two
    // steps must run in order within it. The next frame lets the scene change take effect.
    step(1.2f);
    step();
    EXPECT_NE(screen<LayerMenu>(), nullptr);
}

TEST_F(StartupTest, SplashSetsItsReplacedFlagOnTheLevelOneBranchToo) {
    launch();
    SplashLayer* splash = screen<SplashLayer>();
    ASSERT_NE(splash, nullptr);
    // Without this reference the splash would be destroyed with its scene, and the reads below
    // would touch freed memory. The release at the end balances it.
    splash->retain();  // kept past its scene, to look at it
    runToHandOver();
    EXPECT_TRUE(splash->replaced);
    const int games = screen<LayerGamePlay>() ? 1 : 0;
    // Calls the update by hand after the hand-over; the replaced flag is what keeps it from
    // starting a second game.
    splash->update(0.1f);  // another step hands over nothing
    step();
    EXPECT_EQ(games, 1);
    EXPECT_NE(screen<LayerGamePlay>(), nullptr);
    splash->release();
}

TEST_F(StartupTest, MenuPlayWithNoLevelPassedStartsLevelOneBehindTheOverlay) {
    // The star on level 1 leads to the menu, while no level passed makes play start level 1
    // instead of the map. The two values are independent.
    saveProgress(1, 0);
    launch();
    runToMenuUncovered();
    ASSERT_NE(screen<LayerMenu>(), nullptr);
    ASSERT_TRUE(tapPath("_btn_play"));
    EXPECT_EQ(bridgeMessagesWith("press_btn_play"), 1);
    EXPECT_EQ(bridgeMessagesWith("loadAdmobInters"), 1);
    EXPECT_NE(screen<LayerMenu>(), nullptr) << "the covering clip plays first";
    // The level appears once the overlay has covered the menu, so this takes many frames, not one.
    ASSERT_TRUE(runUntil([] { return screen<LayerGamePlay>() != nullptr; }, 120));
    EXPECT_EQ(running()->getChildByName("LayerMissionInfo"), nullptr);
}

TEST_F(StartupTest, MenuPlayWithALevelPassedOpensTheMapOnTheSavedPage) {
    saveProgress(1, 3);
    launch();
    runToMenuUncovered();
    auto* play = dynamic_cast<engine::ui::Widget*>(harness::findByPath("_btn_play"));
    ASSERT_NE(play, nullptr);
    EXPECT_GT(play->getNumberOfRunningActions(), 0u) << "the play button wobbles";
    ASSERT_TRUE(tapPath("_btn_play"));
    // Touch is switched off while the widget stays enabled. The Facebook button differs: it
    // becomes disabled as a whole.
    EXPECT_FALSE(play->isTouchEnabled()) << "a second tap goes nowhere";
    EXPECT_TRUE(play->isEnabled());
    // This message belongs to the branch that starts level 1; opening the map does not send it.
    EXPECT_EQ(bridgeMessagesWith("press_btn_play"), 0);
    ASSERT_TRUE(runUntil([] { return screen<LayerSelectLevel>() != nullptr; }, 120));
    EXPECT_EQ(screen<LayerSelectLevel>()->pageFile, "layermap/1.xml") << "page 1 by default";
}

TEST_F(StartupTest, FacebookButtonClicksOnceAndStaysDisabled) {
    saveProgress(1, 3);
    launch();
    runToMenuUncovered();
    auto* button = dynamic_cast<engine::ui::Widget*>(harness::findByPath("_btn_fb"));
    ASSERT_NE(button, nullptr);
    // Forgets the sounds played during start-up, so the count below covers the two taps.
    engine::AudioEngine::recorder().clear();
    ASSERT_TRUE(tapPath("_btn_fb"));
    // The result is not checked because a disabled button may refuse the tap. What counts is that
    // no second click sounds.
    tapPath("_btn_fb");
    EXPECT_FALSE(button->isEnabled());
    const std::vector<std::string> played = engine::AudioEngine::recorder().playedPaths();
    EXPECT_EQ(std::count(played.begin(), played.end(), Sound::pathForKey("button_click")), 1);
    EXPECT_NE(screen<LayerMenu>(), nullptr) << "nothing else happens";
}

TEST_F(StartupTest, MenuAspectRulesPlaceTheTitleAndShowTheBanner) {
    struct Case {
        float width, height;
        float titleY;  // negative: the layout's own height
        bool banner;
    };
    // Both wide cases fit 400 times the aspect with a floor of 250: 0.75 gives 300, while 0.6
    // gives 240 and is raised. At 9:16 and narrower the title stays where the layout put it and
    // the banner is shown.
    const Case cases[] = {
        {460, 1000, -1, true},   // 0.46
        {720, 1280, -1, true},   // 0.5625 (9:16)
        {720, 1200, 250, false}, // 0.6: 240 is raised to 250
        {720, 960, 300, false},  // 0.75
    };
    saveProgress(1, 3);
    // Loads the sprite frames and tables that the menus built below draw on.
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width / c.height);
        // The size must be set before the menu is made, since its initialiser reads the aspect.
        // Clearing the records then limits the banner count to this one menu.
        harness::useGameView(c.width, c.height);
        host->clearRecords();
        auto* menu = engine::createAutoreleased<LayerMenu>();
        ASSERT_NE(menu, nullptr);
        engine::Node* title = nullptr;
        // The title sits one level down, inside the loaded layout, so the search goes through the
        // children of each child.
        for (engine::Node* child : menu->getChildren())
            if (engine::Node* found = child->getChildByName("img_title")) title = found;
        ASSERT_NE(title, nullptr);
        if (c.titleY >= 0) EXPECT_FLOAT_EQ(title->getPositionY(), c.titleY);
        else EXPECT_FLOAT_EQ(title->getPositionY(), 380) << "as laid out";
        EXPECT_EQ(bridgeMessagesWith("showAdmobBanner"), c.banner ? 1 : 0);
        // A negative result from the rule means that the title is not to be moved.
        EXPECT_EQ(LayerMenu::titleHeightForAspect(c.width / c.height) >= 0, c.titleY >= 0);
    }
}

TEST_F(StartupTest, MenuPreloadsARewardedVideoFromSixLevelsPassed) {
    // The two sides of the limit: 5 passed asks for no video, 6 asks for one.
    for (int passed : {5, 6}) {
        SCOPED_TRACE(passed);
        UserData::resetForTests();
        UserData::share()->setLevelPassed(passed);
        host->clearRecords();
        auto* menu = engine::createAutoreleased<LayerMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(bridgeMessagesWith("loadAdmobReward"), passed >= 6 ? 1 : 0);
    }
}

TEST_F(StartupTest, MenuRemovesThePictureItLoaded) {
    // Made with new rather than autoreleased, so the single release below destroys it at a known
    // moment.
    auto* menu = new LayerMenu();
    ASSERT_TRUE(menu->init());
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(LayerMenu::kBackground), nullptr);
    menu->release();
    // One frame passes before the cache is checked, which leaves room for removal that is not
    // immediate.
    step();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(LayerMenu::kBackground), nullptr);
}

TEST_F(StartupTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    launch();
    delegate->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimationRunning());
    // Two seconds' worth of frames, twice the splash's length: had the loop been running, the
    // splash would be gone.
    runFrames(120);
    EXPECT_NE(screen<SplashLayer>(), nullptr) << "no frame ran in the background";
    delegate->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimationRunning());
    // The splash still needs its full second, since the time in the background did not count.
    runToHandOver();
    EXPECT_EQ(screen<SplashLayer>(), nullptr);
}

TEST(TextureArchiveKeyTest, ParsesFourPartsFromThirtyTwoHexDigitsOnly) {
    // Each part takes eight digits in reading order, the first being the highest: 01234567 becomes
    // 0x01234567. Upper and lower case are equal. Empty and short input, a non-hex last character
    // and a 33rd digit are all refused.
    std::array<std::uint32_t, 4> parts{};
    ASSERT_TRUE(texture_archive_key::parse("0123456789abcdefFEDCBA9876543210", parts));
    EXPECT_EQ(parts[0], 0x01234567u);
    EXPECT_EQ(parts[1], 0x89abcdefu);
    EXPECT_EQ(parts[2], 0xfedcba98u);
    EXPECT_EQ(parts[3], 0x76543210u);
    for (const char* bad : {"", "0123", "0123456789abcdefFEDCBA987654321g", "0123456789abcdefFEDCBA98765432100"})
        EXPECT_FALSE(texture_archive_key::parse(bad, parts)) << bad;
}

} // namespace
