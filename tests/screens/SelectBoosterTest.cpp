// The goal popup's row of pre-level boosters and its booster tutorial: one button per
// pre-level record, marking and unmarking in order, an empty booster sending the goal
// popup out for the store and back, the boosters applied by play, and the tutorial's
// gift, its two steps and the taps it refuses.
#include "LevelMapFixture.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "match/Hud.h"
#include "match/ItemRow.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/goal/SelectBooster.h"
#include "screens/goal/TutorialBooster.h"
#include "screens/store/LayerStoreItem.h"
#include "services/UserData.h"
#include "support/EngineHarness.h"
#include "support/VisualReaders.h"

#include <vector>

namespace {

// Opens the goal popup over the level map with chosen stocks and follows a booster from its button
// through the list of marked items to the stock and the started level. The booster keys come from
// the store's data, in file order, and the tests address the buttons through them. Each test sets
// its stocks before openGoal, because the amounts and the tutorial's gift are worked out while the
// popup opens. Taps go through screen positions, while play and close are called directly as ended
// touches.
std::vector<std::string> preLevelKeys() {
    std::vector<std::string> keys;
    for (const ItemRow& row : LayerStoreItem::loadDataItemBooster()) keys.push_back(row.at("key"));
    return keys;
}

class SelectBoosterTest : public LevelMapTest {
protected:
    void SetUp() override {
        LevelMapTest::SetUp();
        keys = preLevelKeys();
        // The tests index keys 0 to 2 directly, so a data file with another number of pre-level
        // boosters must stop them here.
        ASSERT_EQ(keys.size(), 3u);
    }
    // A goal popup on a new model of level `number` (its booster tutorial changed first
    // when `tutorialKey` is given), on the running scene, "in" played and the tutorial's
    // first step taken.
    LayerMissionInfo* openGoal(int number, const char* tutorialKey = nullptr) {
        // On a level that can't be created the result is null and row keeps its earlier value, so
        // callers check one of them before use.
        Level* level = Level::create(number);
        if (!level) return nullptr;
        // Must come before setup, which hands the level to the popup; the tutorial is judged from
        // this pair of key and message.
        if (tutorialKey) level->tutBooster = {tutorialKey, "Try this one"};
        auto* goal = engine::createAutoreleased<LayerMissionInfo>();
        goal->setup(level, true);
        goal->addToCurrentScene();
        runFrames(25);
        // The row belongs to the popup just opened. Opening another replaces this pointer, and
        // button and tapBooster then work on the new row.
        row = goal->selectBooster;
        return goal;
    }
    engine::Node* button(const std::string& key) const { return row->getItemBoosterNode(key); }
    void tapBooster(const std::string& key) {
        engine::Node* node = button(key);
        // A failed assertion here leaves this helper alone, not the calling test, which goes on
        // without the tap.
        ASSERT_NE(node, nullptr) << key;
        tap(harness::worldCenter(node));
    }
    // A missing node or label gives a readable mismatch instead of a crash.
    static std::string amount(engine::Node* node) {
        engine::Node* text = node ? node->getChildByName("_text_amount") : nullptr;
        return text ? visual::textOf(text) : "<missing>";
    }
    // Also false when the button or its check node is absent, so a negative result alone does not
    // prove that the mark exists and is hidden.
    static bool checkShown(engine::Node* node) {
        engine::Node* check = node ? node->getChildByName("check") : nullptr;
        return check && check->isVisible();
    }
    std::vector<std::string> keys;
    SelectBooster* row = nullptr;
};

TEST_F(SelectBoosterTest, OneButtonPerPreLevelBoosterInFileOrderWithItsStock) {
    // Stocks of 0, 7 and 1 cover the empty button, which shows a plus sign, and two plain counts.
    UserData::share()->setItem(keys[0], 0);
    UserData::share()->setItem(keys[1], 7);
    UserData::share()->setItem(keys[2], 1);
    LayerMissionInfo* goal = openGoal(2);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->rowNode, nullptr);
    EXPECT_EQ(row->rowNode->getChildByName("item"), nullptr) << "the template is gone";
    ASSERT_EQ(row->rowNode->getChildren().size(), 3u);
    const std::vector<std::string> expected = {"+", "7", "1"};
    float w = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        engine::Node* node = row->rowNode->getChildren()[i];
        EXPECT_EQ(node->getName(), keys[i]);
        if (i == 0) w = node->getContentSize().width;
        // Buttons stand side by side with no gap, each centred in its slot: a width of 100 would
        // give 50, 150 and 250. The first button's width serves for all three.
        EXPECT_FLOAT_EQ(node->getPositionX(), w * 0.5f + w * float(i));
        EXPECT_EQ(amount(node), expected[i]);
        EXPECT_FALSE(checkShown(node));
        EXPECT_EQ(visual::frameNameOf(node->getChildByName("_img_item")),
                  LayerStoreItem::getDataItemByKey(keys[i]).at("image"));
    }
    EXPECT_EQ(row->getItemBoosterNode("watersplash"), nullptr) << "in-level boosters are not in the row";
    // The two ways of filling the label differ on an empty stock: building the row gives a plus
    // sign, refreshing one button gives the number.
    row->updateUIItem(keys[0]);
    EXPECT_EQ(amount(button(keys[0])), "0") << "a refresh shows the count, 0 included";
    EXPECT_FALSE(goal->tutorial->isVisible()) << "level 2 has no booster tutorial";
}

TEST_F(SelectBoosterTest, MarkingKeepsTheOrderAndASecondTapUnmarks) {
    for (const std::string& key : keys) UserData::share()->setItem(key, 2);
    openGoal(2);
    // Tapped in an order unlike the file's, so a list sorted by button position would fail.
    // Unmarking the first one tapped must leave the other two in their order.
    tapBooster(keys[1]);
    tapBooster(keys[0]);
    tapBooster(keys[2]);
    EXPECT_EQ(row->chosenItems, (std::vector<std::string>{keys[1], keys[0], keys[2]}));
    EXPECT_TRUE(checkShown(button(keys[0])));
    EXPECT_FALSE(button(keys[0])->getChildByName("_text_amount")->isVisible());

    tapBooster(keys[1]);
    EXPECT_EQ(row->chosenItems, (std::vector<std::string>{keys[0], keys[2]}));
    EXPECT_FALSE(checkShown(button(keys[1])));
    EXPECT_TRUE(button(keys[1])->getChildByName("_text_amount")->isVisible());
    // The stock is charged when play starts the level, so unmarking has nothing to give back.
    EXPECT_EQ(UserData::share()->getItem(keys[1]), 2) << "marking takes nothing from the stock";
    EXPECT_FALSE(row->busy);
}

TEST_F(SelectBoosterTest, PlayAppliesTheMarkedBoostersInTheOrderMarked) {
    // +3 moves and the row and column gems: each spent once, after the level started.
    UserData::share()->setItem("plusthreemoves", 1);
    UserData::share()->setItem("superjellys", 1);
    LayerMissionInfo* goal = openGoal(2);
    // Read before play, as the base for the comparison with the running level's HUD at the end.
    const int moves = goal->level()->typeMap.second;
    tapBooster("superjellys");
    tapBooster("plusthreemoves");
    goal->cb_play(goal->playButton, engine::ui::TouchEventType::ENDED);
    ASSERT_TRUE(runUntil([] { return LayerGamePlay::have(); }, 60));
    // The boosters are applied after the level has started, so the stock and the move count are
    // read a little later.
    runFrames(2);
    EXPECT_EQ(UserData::share()->getItem("plusthreemoves"), 0);
    EXPECT_EQ(UserData::share()->getItem("superjellys"), 0);
    auto* game = dynamic_cast<LayerGamePlay*>(engine::Director::getInstance()->getRunningScene()->getChildByName("LayerGamePlay"));
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->hud->typeMapValue, float(moves + 3));
}

TEST_F(SelectBoosterTest, AnEmptyBoosterSendsTheGoalOutForTheStoreAndBringsItBack) {
    for (const std::string& key : keys) UserData::share()->setItem(key, 0);
    LayerMissionInfo* goal = openGoal(2);
    int goalCallbacks = 0;
    // Counts how often the row calls its owner back. Inserted at the front, it runs ahead of the
    // callbacks already there and leaves them in place.
    row->callbacks.insert(row->callbacks.begin(), [&goalCallbacks] { ++goalCallbacks; });
    tapBooster(keys[2]);
    EXPECT_TRUE(goal->isBusy()) << "the goal popup plays \"out\"";
    EXPECT_TRUE(row->busy) << "until the store opens";
    EXPECT_EQ(LayerStoreItem::have(), nullptr);
    // The busy flag covers the time between the tap and the store's opening. This second tap must
    // not change which booster the store is opened for, as the itemKey check shows.
    tapBooster(keys[1]);  // ignored while busy
    ASSERT_TRUE(runUntil([] { return LayerStoreItem::have() != nullptr; }, 40));
    LayerStoreItem* store = LayerStoreItem::have();
    EXPECT_EQ(store->itemKey, keys[2]);
    EXPECT_FALSE(row->busy);
    // Tapping an empty booster asks for the store and marks nothing.
    EXPECT_TRUE(row->chosenItems.empty());

    // Closed with nothing bought: the goal's callbacks, its "in", and "0" on the button.
    runFrames(25);
    store->cb_close(store->closeButton, engine::ui::TouchEventType::ENDED);
    ASSERT_TRUE(runUntil([] { return LayerStoreItem::have() == nullptr; }, 40));
    EXPECT_EQ(goalCallbacks, 1);
    EXPECT_FALSE(goal->isBusy()) << "the goal popup came back";
    // The return from the store refreshes the button, so the label is now the number 0 and no
    // longer the plus sign.
    EXPECT_EQ(amount(button(keys[2])), "0");

    // Opened again and a pack bought: the button shows the new count.
    tapBooster(keys[2]);
    ASSERT_TRUE(runUntil([] { return LayerStoreItem::have() != nullptr; }, 40));
    runFrames(25);
    const ItemRow record = LayerStoreItem::getDataItemByKey(keys[2]);
    // Exactly the price of the first pack, so the purchase goes through with nothing to spare.
    UserData::share()->setCoin(LayerStoreItem::packPrice(record, 1));
    ASSERT_TRUE(tapPath("LayerStoreItem/layer_storeitem/mainNode/_btn_buy_1"));
    ASSERT_TRUE(runUntil([] { return LayerStoreItem::have() == nullptr; }, 40));
    EXPECT_EQ(amount(button(keys[2])), std::to_string(LayerStoreItem::packQuantity(record, 1)));
    EXPECT_EQ(goalCallbacks, 2);
    runFrames(25);
    // With stock in hand the same button now marks the booster instead of opening the store.
    tapBooster(keys[2]);
    EXPECT_EQ(row->chosenItems, std::vector<std::string>{keys[2]});
}

TEST_F(SelectBoosterTest, TheBoosterTutorialGivesOneLightsItsBoosterThenThePlayButton) {
    // Level 5 teaches "plusthreemoves".
    UserData::share()->setItem("plusthreemoves", 0);
    // Kept in stock so that the refusal below can't be explained by an empty booster, which would
    // have gone to the store.
    UserData::share()->setItem("superjellys", 3);
    LayerMissionInfo* goal = openGoal(5);
    TutorialBooster* tutorial = goal->tutorial;
    ASSERT_EQ(tutorial->itemKey, "plusthreemoves");
    EXPECT_TRUE(tutorial->isVisible());
    EXPECT_FALSE(tutorial->atPlayStep);
    // The gift is made on opening: 0 + 1 = 1, and the button already shows it.
    EXPECT_EQ(UserData::share()->getItem("plusthreemoves"), 1) << "one booster given";
    EXPECT_EQ(amount(button("plusthreemoves")), "1");
    EXPECT_EQ(visual::textOf(tutorial->messageText), goal->level()->tutBooster.second);
    EXPECT_TRUE(tutorial->clipper->isInverted());
    // The clipper is inverted, so the stencil's child cuts the lit opening out of the cover. Later
    // checks reuse this same node.
    engine::Node* hole = tutorial->stencil->getChildByTag(TutorialBooster::kHoleTag);
    ASSERT_NE(hole, nullptr);
    // The button and the tutorial have different parents, so the button's centre is taken through
    // world space into the tutorial's own before comparing.
    const engine::Vec2 boosterPlace = tutorial->convertToNodeSpace(harness::worldCenter(button("plusthreemoves")));
    EXPECT_NEAR(hole->getPositionX(), boosterPlace.x, 0.5f);
    EXPECT_NEAR(hole->getPositionY(), boosterPlace.y, 0.5f);
    // The scale is set to the target's width itself, so it has to be set anew when the light moves
    // to a target of another size.
    EXPECT_FLOAT_EQ(hole->getScaleX(), button("plusthreemoves")->getContentSize().width);
    EXPECT_TRUE(tutorial->hand->isVisible());
    // The wide tolerance allows for the hand's movement: anything from 9.5 to 50.5 above the
    // booster's centre passes.
    EXPECT_NEAR(tutorial->hand->getPositionY(), boosterPlace.y + 30, 20.5f);

    // Refused while it points at its booster: another booster, close and play.
    tapBooster("superjellys");
    EXPECT_TRUE(row->chosenItems.empty());
    // A refused tap must clear the busy flag again, otherwise the row would ignore the right
    // booster as well.
    EXPECT_FALSE(row->busy) << "the row answers the next tap";
    goal->cb_close(goal->closeButton, engine::ui::TouchEventType::ENDED);
    goal->cb_play(goal->playButton, engine::ui::TouchEventType::ENDED);
    runFrames(30);
    EXPECT_TRUE(LayerMissionInfo::have());
    EXPECT_FALSE(goal->isBusy());

    // Its booster: marked, and the light and the hand move to play.
    tapBooster("plusthreemoves");
    EXPECT_EQ(row->chosenItems, std::vector<std::string>{"plusthreemoves"});
    EXPECT_TRUE(tutorial->atPlayStep);
    runFrames(15);
    const engine::Vec2 playPlace = tutorial->convertToNodeSpace(harness::worldCenter(goal->playButton));
    EXPECT_NEAR(hole->getPositionX(), playPlace.x, 0.5f);
    EXPECT_NEAR(hole->getPositionY(), playPlace.y, 0.5f);
    EXPECT_FLOAT_EQ(hole->getScaleX(), goal->playButton->getContentSize().width);
    // The one opening has moved; a second child would leave the booster lit too.
    EXPECT_EQ(tutorial->stencil->getChildren().size(), 1u);

    // From the play step on every row tap is refused, its own booster too.
    tapBooster("plusthreemoves");
    tapBooster("superjellys");
    EXPECT_EQ(row->chosenItems, std::vector<std::string>{"plusthreemoves"});
    goal->cb_play(goal->playButton, engine::ui::TouchEventType::ENDED);
    EXPECT_FALSE(tutorial->isVisible());
    ASSERT_TRUE(runUntil([] { return LayerGamePlay::have(); }, 60));
    runFrames(2);
    EXPECT_EQ(UserData::share()->getItem("plusthreemoves"), 0) << "the gift was spent by play";
}

TEST_F(SelectBoosterTest, ATutorialBoosterNoButtonCarriesGivesNothingAndStaysHidden) {
    UserData::share()->setItem("watersplash", 0);
    for (const std::string& key : keys) UserData::share()->setItem(key, 0);
    // The row has no button for an in-level booster, so there is nothing to point at. The tutorial
    // then drops out before giving anything, and the stock stays 0.
    LayerMissionInfo* goal = openGoal(2, "watersplash");
    EXPECT_FALSE(goal->tutorial->isVisible());
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 0);
    for (const std::string& key : keys) EXPECT_EQ(UserData::share()->getItem(key), 0);
    // Asking for the second step when the first did not take place must have no effect.
    goal->tutorial->showPlayButton();
    EXPECT_FALSE(goal->tutorial->atPlayStep) << "no first step, no second";
}

TEST_F(SelectBoosterTest, EveryShowingOfTheGoalPopupGivesOneMore) {
    UserData::share()->setItem("plusthreemoves", 0);
    LayerMissionInfo* first = openGoal(5);
    // The first popup is removed without being played, so its gift stays in the stock: 1 from each
    // showing makes 2.
    first->removeFromParentAndCleanup(true);
    openGoal(5);
    EXPECT_EQ(UserData::share()->getItem("plusthreemoves"), 2);
}

} // namespace
