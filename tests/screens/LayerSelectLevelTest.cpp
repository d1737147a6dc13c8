// The level map: pages read from their files, level buttons with stars and locks, taps
// that open the goal popup or the lives popup, the drag with its clamp and inertia, page
// turning, the interstitial after a game, and the textures each page layer gives back.
#include "LevelMapFixture.h"

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/TextBMFont.h"
#include "match/MatchScreens.h"
#include "platform/KvAdsManager.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/map/MapPage.h"
#include "screens/popups/LayerBuyLive.h"
#include "screens/slot/LayerSlotMachine.h"
#include "services/DailyEvents.h"
#include "services/TextForms.h"
#include "services/UserData.h"

#include <cmath>

using engine::Vec2;

namespace {

// at() throws for a missing slot, so a page with too few locations fails the test instead of
// reading past the end.
LayerSelectLevel::Location& slot(LayerSelectLevel* map, int index) { return map->locations.at(index); }

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

// A point of the map where no button lies (right of every slot of page 1's lower half).
const Vec2 kEmptySpot(680, 700);

} // namespace

// The name of the root tag doesn't matter. Of two sections with the same name the later replaces
// the earlier whole, so the single attributes entry left is the one with start_level 11.
TEST(MapPageTest, SectionsEntriesAndTheLastOfTwinSections) {
    map_page::Table table;
    ASSERT_TRUE(map_page::parse("<any><locations><a pos='1x2'/><b pos='3x4'/></locations>"
                                "<extra><e k='v'/></extra>"
                                "<attributes><e size='1x1'/></attributes>"
                                "<attributes><e size='720x2560' start_level='11'/></attributes></any>",
                                table));
    ASSERT_EQ(table["locations"].size(), 2u);
    EXPECT_EQ(table["locations"][1].at("pos"), "3x4");
    ASSERT_EQ(table["attributes"].size(), 1u);
    EXPECT_EQ(table["attributes"][0].at("start_level"), "11");
    // Sections the map has no use for are kept as well and don't upset the parsing.
    EXPECT_EQ(table.count("extra"), 1u);
    // The table still holds the page parsed above. A failed parse has to empty it, or the caller
    // would go on with the entries of another page.
    EXPECT_FALSE(map_page::parse("<map><unclosed></map>", table));
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(map_page::parse("", table));
}

// Positions are those of the page's lower left corner on a visible area of 720 x 1280. The
// smallest allowed x is 720 minus the scaled width and the smallest y is 1280 minus the scaled
// height; the largest is 0 for both.
TEST_F(LevelMapTest, FitPositionKeepsThePageOverTheVisibleArea) {
    LayerSelectLevel::ScrollTouchInfo info;
    EXPECT_EQ(info.fitPosition(Vec2(55, -99)), Vec2(55, -99)) << "no target: unchanged";
    engine::Node* page = engine::Node::create();
    info.target = page;
    struct Case {
        engine::Size size;
        float scale;
        Vec2 in, out;
    };
    const Case cases[] = {
        {{720, 2560}, 1, {0, -500}, {0, -500}},      // inside: unchanged
        {{720, 2560}, 1, {30, 40}, {0, 0}},          // past the left and bottom edges
        {{720, 2560}, 1, {-30, -2000}, {0, -1280}},  // past the right and top edges
        {{720, 2560}, 0.5f, {0, -500}, {360, 0}},    // scaled: half as wide, one screen high
        {{500, 900}, 1, {0, 0}, {220, 380}},         // smaller page: right and top edges
    };
    // Row four at half scale is 360 x 1280: x may be at least 720 - 360 = 360 but at most 0. Both
    // can't hold, and the expected 360 shows that the right and top limits win. The last row gives
    // 720 - 500 = 220 and 1280 - 900 = 380 in the same way.
    for (const Case& c : cases) {
        page->setContentSize(c.size);
        page->setScale(c.scale);
        const Vec2 got = info.fitPosition(c.in);
        EXPECT_FLOAT_EQ(got.x, c.out.x) << c.size.width << "x" << c.size.height;
        EXPECT_FLOAT_EQ(got.y, c.out.y) << c.size.width << "x" << c.size.height;
    }
}

TEST_F(LevelMapTest, PageOneShowsItsLevelsStarsAndLocks) {
    UserData::share()->setLevelPassed(7);
    UserData::share()->setNumberStar(2, 2);
    UserData::share()->setNumberStar(3, 3);
    LayerSelectLevel* map = openPage(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->startLevel, 1);
    EXPECT_EQ(map->mapNode->getContentSize(), engine::Size(720, 2560));
    ASSERT_EQ(map->locations.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        engine::ui::Widget* button = slot(map, i).button;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getParent(), map->mapNode);
        EXPECT_EQ(button->getLocalZOrder(), 2);
        EXPECT_EQ(button->getPosition(), slot(map, i).position) << "the layout places the button at its origin";
        auto* number = dynamic_cast<engine::ui::TextBMFont*>(button->getChildByName("level"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(i + 1));
        // Seven levels passed open one more, so level 8 can be played while 9 and 10 are locked
        // with their numbers hidden.
        const bool open = i + 1 <= 8;
        EXPECT_EQ(button->isEnabled(), open);
        EXPECT_EQ(number->isVisible(), open);
    }
    EXPECT_EQ(slot(map, 0).button->getChildByName("star1"), nullptr) << "no star earned: no star widget";
    // The star widget is named after the number earned, and only that one is kept: two stars leave
    // star2 but neither star1 nor star3.
    engine::ui::Widget* two = slot(map, 1).button;
    EXPECT_EQ(two->getChildByName("star1"), nullptr);
    ASSERT_NE(two->getChildByName("star2"), nullptr);
    EXPECT_TRUE(two->getChildByName("star2")->isVisible());
    EXPECT_EQ(two->getChildByName("star3"), nullptr);
    EXPECT_NE(slot(map, 2).button->getChildByName("star3"), nullptr);
    // Opening the page is enough to store its index, which other screens use to return here.
    EXPECT_EQ(UserData::share()->getMapIndex(), 1);
}

TEST_F(LevelMapTest, BackgroundsOfTheThreeKinds) {
    LayerSelectLevel* map = openPage(2);
    ASSERT_NE(map, nullptr);
    int images = 0, layouts = 0, skeletons = 0;
    for (engine::Node* child : map->mapNode->getChildren()) {
        // Level buttons are widgets and children of the same node, so they are left out before the
        // backgrounds are counted.
        if (dynamic_cast<engine::ui::Widget*>(child)) continue;
        // The dynamic type's name is searched and not compared, because its exact form differs
        // between compilers while the class name is contained in it.
        const std::string kind = typeid(*child).name();
        if (kind.find("Sprite") != std::string::npos) ++images;
        else if (kind.find("Skeleton") != std::string::npos) ++skeletons;
        else ++layouts;
    }
    EXPECT_EQ(images, 2);
    EXPECT_EQ(skeletons, 1);
    EXPECT_EQ(layouts, 3) << "the ground, the top sign with its next arrow, the bottom back arrow";
    EXPECT_NE(map->mapNode->findChildRecursive("next_btn"), nullptr);
    EXPECT_NE(map->mapNode->findChildRecursive("back_btn"), nullptr);
}

TEST_F(LevelMapTest, ATapOpensTheGoalPopupOrTheLivesPopupWhenNoLifeIsLeft) {
    LayerSelectLevel* map = openPage(1);
    ASSERT_NE(map, nullptr);
    // A slot's position is relative to the page, whereas a tap needs a point on the screen, so the
    // scroll offset has to be added.
    const Vec2 levelOne = map->mapNode->convertToWorldSpace(slot(map, 0).position);

    DailyEvents::share()->setBonusLifeMax(5);
    DailyEvents::share()->setCurrentLife(0);
    tap(levelOne);
    EXPECT_TRUE(LayerBuyLive::have());
    EXPECT_FALSE(LayerMissionInfo::have());
    // The popup would take the next tap, so it is removed before the map is tried again.
    scene()->removeChildByName("LayerBuyLive");

    DailyEvents::share()->setBonusLifeMax(10);  // unlimited
    tap(levelOne);
    ASSERT_TRUE(LayerMissionInfo::have());
    auto* goal = dynamic_cast<LayerMissionInfo*>(scene()->getChildByName("LayerMissionInfo"));
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->ownsLevel());
    // The scroll position is stored when the goal opens, so that the map can come back to the same
    // place.
    EXPECT_EQ(UserData::share()->get_string(LayerSelectLevel::kPositionKey, ""), toStr(map->mapNode->getPosition()));

    // Called directly, since the open popup would swallow a real touch. This shows that the
    // callback itself refuses a second popup.
    map->cb_showChoose(slot(map, 0).button, engine::ui::TouchEventType::ENDED, 1);
    int goals = 0;
    for (engine::Node* child : scene()->getChildren()) goals += child->getName() == "LayerMissionInfo";
    EXPECT_EQ(goals, 1) << "a second tap while the popup is open does nothing";
}

TEST_F(LevelMapTest, AFlickGlidesWithDecayingVelocityAndStopsExactly) {
    LayerSelectLevel* map = openPage(1);
    ASSERT_NE(map, nullptr);
    // Starting at the top leaves room for the whole glide. After the drag to -1260, the shrinking
    // steps add up to about 1140, so the page rests near -120 and the edge never cuts the glide
    // short.
    map->mapNode->setPosition(0, -1280);
    press(kEmptySpot);
    harness::moveTo(kEmptySpot + Vec2(0, 20));
    release(kEmptySpot + Vec2(0, 20));
    // The release frame already glided once.
    Vec2 expected(0, -1260);
    // The velocity is three times the last move, here 3 * 20 = 60. Each frame first shrinks it to
    // 95 percent and then moves the page, so the first glide is 57 and ends at -1203.
    Vec2 velocity(0, 60);
    velocity = velocity * 0.95f;
    expected = expected + velocity;
    EXPECT_NEAR(map->mapNode->getPositionY(), expected.y, 1e-3);
    int frames = 0;
    while (true) {
        velocity = velocity * 0.95f;
        // The loop repeats the map's own rule: at a speed of 0.01 or less the page no longer
        // moves. From 60 this leaves 168 frames after the one already spent.
        if (velocity.length() <= 0.01f) break;
        expected = expected + velocity;
        ++frames;
    }
    runFrames(frames);
    // The tolerance is wider than above because rounding adds up over all those frames.
    EXPECT_NEAR(map->mapNode->getPositionY(), expected.y, 1e-2);
    EXPECT_GT(map->velocity.y, 0.0f);
    step();
    // The velocity has to become exactly zero and not just tiny, or the page would creep on for
    // good.
    EXPECT_EQ(map->velocity, Vec2(0, 0)) << "stopped exactly after " << frames << " frames";
    const float resting = map->mapNode->getPositionY();
    runFrames(10);
    EXPECT_EQ(map->mapNode->getPositionY(), resting);
}

TEST_F(LevelMapTest, DraggingPastAnEdgeStopsThereAndTheVelocityMeasuresOnlyTheAllowedMove) {
    LayerSelectLevel* map = openPage(1);
    ASSERT_NE(map, nullptr);
    // Ten points are left before the bottom edge and the finger moves 50. The page stops at 0, so
    // the velocity is 3 * 10 = 30; measured by the finger it would be 150 and push against the
    // edge.
    map->mapNode->setPosition(0, -10);
    press(kEmptySpot);
    harness::moveTo(kEmptySpot + Vec2(0, 50));
    EXPECT_EQ(map->mapNode->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(map->velocity.y, 30.0f);
    release(kEmptySpot + Vec2(0, 50));
}

TEST_F(LevelMapTest, TheGlideWaitsWhilePopupsAreOpen) {
    LayerSelectLevel* map = openPage(1);
    ASSERT_NE(map, nullptr);
    map->mapNode->setPosition(0, -600);
    map->velocity = Vec2(0, 10);
    // An open slot machine halts the glide. Neither position nor velocity may change meanwhile, so
    // the velocity isn't allowed to decay unseen.
    scene()->addChild(engine::createAutoreleased<LayerSlotMachine>(), 1, std::string("LayerSlotMachine"));
    runFrames(5);
    EXPECT_EQ(map->mapNode->getPositionY(), -600);
    EXPECT_EQ(map->velocity, Vec2(0, 10));
    scene()->removeChildByName("LayerSlotMachine");
    step();
    // The glide resumes where it stopped: one frame turns 10 into 9.5 and moves the page by that
    // much.
    EXPECT_FLOAT_EQ(map->mapNode->getPositionY(), -600 + 9.5f);
}

TEST_F(LevelMapTest, PageButtonsOpenTheNeighbourAtTheEdgeItJoins) {
    LayerSelectLevel* two = openPage(2);
    ASSERT_NE(two, nullptr);
    two->cb_next(nullptr, engine::ui::TouchEventType::ENDED);
    runFrames(80);
    LayerSelectLevel* three = runningMap();
    ASSERT_NE(three, nullptr);
    // A turn builds a new layer in a new scene, so the old pointer must not be used after the
    // frames above.
    ASSERT_NE(three, two);
    EXPECT_EQ(three->pageFile, "layermap/3.xml");
    EXPECT_EQ(three->mapNode->getPosition(), Vec2(0, 0)) << "page 3 opens at its bottom";
    EXPECT_EQ(UserData::share()->getMapIndex(), 3);

    three->cb_back(nullptr, engine::ui::TouchEventType::ENDED);
    runFrames(80);
    LayerSelectLevel* back = runningMap();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pageFile, "layermap/2.xml");
    // 1280 - 2560 = -1280 is the lowest position the clamp allows, which puts the page's upper
    // edge at the top of the screen, where page 3 joins on.
    EXPECT_EQ(back->mapNode->getPosition(), Vec2(0, 1280 - 2560)) << "page 2 opens at its top";
}

TEST_F(LevelMapTest, NoPageBeforeTheFirstOrAfterTheLastAndNoArrowOnTheLast) {
    LayerSelectLevel* one = openPage(1);
    ASSERT_NE(one, nullptr);
    // A position that no turn would write: if the refused turn stored a new one before finding no
    // page, this value would be gone.
    UserData::share()->write_string(LayerSelectLevel::kPositionKey, "0.00x-300.00");
    one->cb_back(nullptr, engine::ui::TouchEventType::ENDED);
    runFrames(80);
    EXPECT_EQ(runningMap(), one);
    EXPECT_EQ(UserData::share()->get_string(LayerSelectLevel::kPositionKey, ""), "0.00x-300.00");

    LayerSelectLevel* four = openPage(4);
    ASSERT_NE(four, nullptr);
    engine::Node* arrow = four->mapNode->findChildRecursive("arrow_next");
    ASSERT_NE(arrow, nullptr);
    // The arrow belongs to the shared layout and is only hidden here, so the callback below has to
    // refuse by itself as well.
    EXPECT_FALSE(arrow->isVisible());
    four->cb_next(nullptr, engine::ui::TouchEventType::ENDED);
    runFrames(80);
    EXPECT_EQ(runningMap(), four);
}

TEST_F(LevelMapTest, APageWithoutAttributesIsRefusedAndNothingBreaks) {
    // The locations are valid and still read, but without attributes neither size nor first level
    // is known, so both stay at zero.
    engine::FileUtils::getInstance()->addMemoryFile(
        "layermap/7.xml", "<map><locations><e pos='100x100'/></locations></map>");
    LayerSelectLevel* map = openPage(7);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->startLevel, 0);
    EXPECT_EQ(map->mapNode->getContentSize(), engine::Size(0, 0));
    ASSERT_EQ(map->locations.size(), 1u);
    // There is no file for page 9 at all. The shared table still held page 7 and has to end up
    // empty, or the new page would show the old one's slots.
    LayerSelectLevel* missing = openPage(9);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->locations.empty());
    EXPECT_TRUE(LayerSelectLevel::_dataMap.empty());
}

TEST_F(LevelMapTest, AnInterstitialOnlyWhenComingBackFromAGameOffTheGiftLevels) {
    // Done first, so that a count of 0 below means the map chose not to show an ad, not that ads
    // were never set up.
    KvAdsManager::getInstance()->setUpAdsNetworkId();
    openPage(1);
    const int fromMenu = interstitialsShown();
    EXPECT_EQ(fromMenu, 0);
    struct Case {
        int passed;
        int shown;
    };
    // 10, 5 and 40 expect no ad and 11 and 3 expect one. Mixing them shows that the result follows
    // the level passed and not the number of openings before.
    for (const Case c : {Case{10, 0}, Case{11, 1}, Case{5, 0}, Case{40, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.passed);
        // The records are emptied for each round, so the count covers a single opening of the map.
        host->clearRecords();
        UserData::share()->setLevelPassed(c.passed);
        // Set again in every round, because one return from a game is good for one opening: the
        // map's own flag must read false afterwards.
        MatchScreens::inGameLayer = true;
        openPage(1);
        EXPECT_EQ(interstitialsShown(), c.shown);
        EXPECT_FALSE(LayerSelectLevel::_inGameLayer);
    }
}

TEST_F(LevelMapTest, EachPageLayerGivesBackOnlyThePicturesItsPageLoaded) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    openPage(1);
    ASSERT_NE(textures->getTextureForKey("scenery/page1_gift.png"), nullptr);
    openPage(2);  // the page-1 layer goes with its scene once page 2 runs
    // Two frames let the old scene, and with it the page 1 layer, be destroyed; the textures are
    // given back only then.
    runFrames(2);
    // By the time the old layer goes, the shared table describes page 2. A layer that released by
    // that table would drop page 2's pictures and keep its own, so it has to remember what it
    // loaded itself.
    EXPECT_EQ(textures->getTextureForKey("scenery/page1_gift.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("scenery/page2_gift.png"), nullptr) << "the shared table already holds page 2";
}
