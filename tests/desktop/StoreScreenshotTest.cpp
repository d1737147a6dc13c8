// Offscreen screenshots of the booster store and of the goal popup's booster row, drawn
// with the game's own layouts and art: the store opened from an empty booster of the row
// draws the booster's picture, title and description, each pack's count and price, the
// close button and the coin counter in the top-right corner; the row draws each booster's
// icon and count, and a marked one its check; the booster tutorial dims everything but
// its booster, then everything but the play button. Not pixel-exact images.
#include "tests/desktop/GameScreenshotFixture.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/goal/SelectBooster.h"
#include "screens/goal/TutorialBooster.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/store/LayerStoreItem.h"
#include "screens/store/NodeCoin.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"
#include "support/VisualReaders.h"

#include <string>

class StoreScreenshotTest : public GameScreenshotTest {
protected:
    void TearDown() override {
        LayerSelectLevel::_dataMap.clear();
        GameScreenshotTest::TearDown();
    }
    // The goal popup of `level` (the first one not yet passed) over page 1, its "in" played.
    LayerMissionInfo* openGoal(int level = 2) {
        UserData::share()->setLevelPassed(level - 1);  // no milestone gift over the map
        LayerSelectLevel* map = LayerSelectLevel::openPage(1);
        runSeconds(1.0f);
        if (!map) return nullptr;
        map->cb_showChoose(map->locations[level - 1].button, engine::ui::TouchEventType::ENDED, level);
        runSeconds(1.0f);
        return dynamic_cast<LayerMissionInfo*>(
            engine::Director::getInstance()->getRunningScene()->getChildByName("LayerMissionInfo"));
    }
};

TEST_F(StoreScreenshotTest, TheStoreDrawsItsBoosterPacksCloseButtonAndCoinCounter) {
    UserData::share()->setItem("superjellys", 0);
    UserData::share()->setCoin(1234);
    LayerMissionInfo* goal = openGoal();
    ASSERT_NE(goal, nullptr);
    engine::Node* booster = goal->selectBooster->getItemBoosterNode("superjellys");
    ASSERT_NE(booster, nullptr);
    goal->selectBooster->cb_choose(booster, engine::ui::TouchEventType::ENDED,
                                   LayerStoreItem::getDataItemByKey("superjellys"));
    runSeconds(1.5f);  // the goal popup's "out", then the store's "in"
    LayerStoreItem* store = LayerStoreItem::have();
    ASSERT_NE(store, nullptr);
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "booster_store.png"));

    engine::Node* main = under(store->layoutNode(), "mainNode");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(visual::textOf(store->ribbon), "Super Jellys");
    EXPECT_EQ(visual::frameNameOf(store->imgItem), "item_superjellys.png");
    for (const char* path : {"_img_item", "_bmfont_ribbon", "_text_desc", "_btn_close"}) expectDrawn(under(main, path), path);
    for (int pack = 1; pack <= 3; ++pack) {
        const std::string name = "_btn_buy_" + std::to_string(pack);
        engine::Node* buy = under(main, name);
        expectDrawn(buy, name);
        expectDrawn(under(buy, "lbItemValue"), name + " count");
        expectDrawn(under(buy, "lbCoinValue"), name + " price");
        EXPECT_EQ(visual::textOf(under(buy, "lbCoinValue")).substr(0, 1), "x");
    }
    // The packs stand one under the other inside the panel, the picture above them.
    EXPECT_GT(under(main, "_btn_buy_1")->getWorldPosition().y, under(main, "_btn_buy_2")->getWorldPosition().y);
    EXPECT_GT(under(main, "_btn_buy_2")->getWorldPosition().y, under(main, "_btn_buy_3")->getWorldPosition().y);
    EXPECT_GT(store->imgItem->getWorldPosition().y, under(main, "_btn_buy_1")->getWorldPosition().y);

    engine::Node* coins = under(store, "NodeCoin/rootNode/mainNode/lbCoinT");
    EXPECT_EQ(visual::textOf(coins), "1234");
    expectDrawn(coins, "the coin balance");
    EXPECT_GT(coins->getWorldPosition().x, 360) << "in the top-right corner";
    EXPECT_GT(coins->getWorldPosition().y, VisibleRect::getVisibleHeight() - 200);
    // The description is dark on the light panel.
    const engine::Rgba panel = pixelAtWorld(store->textDesc->getWorldPosition() + engine::Vec2(0, 60));
    EXPECT_GT(int(panel.r) + panel.g + panel.b, 3 * 120) << "a light panel behind the texts";
}

TEST_F(StoreScreenshotTest, TheRowDrawsEachBoostersIconAndCountAndACheckWhenMarked) {
    UserData::share()->setItem("plusthreemoves", 4);
    UserData::share()->setItem("superjellys", 0);
    UserData::share()->setItem("colorsplash", 2);
    LayerMissionInfo* goal = openGoal();
    ASSERT_NE(goal, nullptr);
    SelectBooster* row = goal->selectBooster;
    host->renderFrame();
    for (const char* key : {"plusthreemoves", "superjellys", "colorsplash"}) {
        engine::Node* button = row->getItemBoosterNode(key);
        expectDrawn(button, key);
        expectDrawn(under(button, "_img_item"), std::string(key) + " icon");
        expectDrawn(under(button, "_text_amount"), std::string(key) + " count");
    }
    EXPECT_EQ(visual::textOf(under(row->getItemBoosterNode("superjellys"), "_text_amount")), "+");
    // Side by side under the mission, centred on the popup, above the play button.
    EXPECT_NEAR(row->getItemBoosterNode("superjellys")->getWorldPosition().x, 360, 1);
    EXPECT_GT(row->getItemBoosterNode("superjellys")->getWorldPosition().y, goal->playButton->getWorldPosition().y);
    engine::Node* colorsplash = row->getItemBoosterNode("colorsplash");
    goal->selectBooster->cb_choose(colorsplash, engine::ui::TouchEventType::ENDED,
                                   LayerStoreItem::getDataItemByKey("colorsplash"));
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "booster_row_marked.png"));
    expectDrawn(under(colorsplash, "check"), "the check of a marked booster");
}

TEST_F(StoreScreenshotTest, TheBoosterTutorialDimsAllButItsBoosterThenAllButPlay) {
    // Level 5 teaches "plusthreemoves".
    LayerMissionInfo* goal = openGoal(5);
    ASSERT_NE(goal, nullptr);
    TutorialBooster* tutorial = goal->tutorial;
    ASSERT_TRUE(tutorial->isVisible());
    runSeconds(0.5f);  // the dark overlay has faded in
    engine::Node* booster = goal->selectBooster->getItemBoosterNode("plusthreemoves");
    const engine::Vec2 boosterCentre = booster->getWorldPosition();
    const engine::Vec2 playCentre = goal->playButton->getWorldPosition();
    const engine::Vec2 panel = goal->board->getWorldPosition() + engine::Vec2(-200, -100);
    auto brightness = [this](const engine::Vec2& p) {
        const engine::Rgba c = pixelAtWorld(p);
        return int(c.r) + c.g + c.b;
    };
    tutorial->setVisible(false);
    host->renderFrame();
    const int boosterLit = brightness(boosterCentre), playLit = brightness(playCentre), panelLit = brightness(panel);
    tutorial->setVisible(true);
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "booster_tutorial.png"));
    EXPECT_EQ(brightness(boosterCentre), boosterLit) << "the booster shows through the hole";
    EXPECT_LT(brightness(playCentre), playLit / 2) << "play is dimmed";
    EXPECT_LT(brightness(panel), panelLit / 2) << "the rest is dimmed";
    expectDrawn(tutorial->hand, "the hand");
    expectDrawn(under(tutorial->tutLayout, "mainNode/bg"), "the message panel");
    EXPECT_EQ(visual::textOf(tutorial->messageText), goal->level()->tutBooster.second);
    EXPECT_GT(tutorial->messageText->getWorldPosition().y, boosterCentre.y) << "the message above the booster";

    goal->selectBooster->cb_choose(booster, engine::ui::TouchEventType::ENDED,
                                   LayerStoreItem::getDataItemByKey("plusthreemoves"));
    runSeconds(0.5f);
    host->renderFrame();
    EXPECT_LT(brightness(boosterCentre), boosterLit / 2) << "the booster is dimmed now";
    EXPECT_GT(brightness(playCentre), playLit * 3 / 4) << "play shows through the hole";
}
