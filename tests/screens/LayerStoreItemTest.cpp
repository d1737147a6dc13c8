// The booster store and its coin counter: what the store shows for a booster, buying a
// pack with exactly its price or one coin short, which pack saves at once, the busy "out"
// clip, the counter's refresh and its "in" again after a failed buy, and the store opened
// from an empty booster-bar slot during a level (play goes on under it).
#include "InLevelFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "match/ItemRow.h"
#include "screens/store/LayerStoreItem.h"
#include "screens/store/NodeCoin.h"
#include "support/EngineHarness.h"
#include "support/VisualReaders.h"

#include <algorithm>

namespace {

// A null root or an absent node gives "<missing>", so a wrong path shows up as a failed text
// comparison instead of a crash.
std::string textAt(engine::Node* root, const std::string& path) {
    engine::Node* node = root ? root->getChildByPath(path) : nullptr;
    return node ? visual::textOf(node) : "<missing>";
}

// Whole entries must match, so "rootNode in" is not counted for "layer_storeitem in".
int countOf(const std::vector<std::string>& list, const std::string& entry) {
    return int(std::count(list.begin(), list.end(), entry));
}

// `closed` is wired up by openStore alone; a store opened by the game itself, as in
// InLevelStoreTest below, does not count here.
class LayerStoreItemTest : public InLevelFixture {
protected:
    // A store on `key`, on the running scene, its "in" played; `closed` counts its callbacks.
    LayerStoreItem* openStore(const std::string& key) {
        auto* store = engine::createAutoreleased<LayerStoreItem>();
        // The key goes in before the store joins the scene. settleIn then lets the "in" clip end,
        // so the tests start from a store that is ready for taps.
        store->setupUI(key);
        store->addToCurrentScene();
        store->callbacks.push_back([this] { ++closed; });
        settleIn();
        return store;
    }
    // Packs count from 1, as in the button names. A failed ASSERT here leaves only this helper;
    // the calling test carries on with its own checks.
    void tapBuy(int pack) {
        ASSERT_TRUE(tapPath("LayerStoreItem/layer_storeitem/mainNode/_btn_buy_" + std::to_string(pack)));
    }
    static std::string coinCounter(LayerStoreItem* store) {
        return textAt(store, "NodeCoin/rootNode/mainNode/lbCoinT");
    }
    int closed = 0;
};

TEST_F(LayerStoreItemTest, ShowsTheBoostersPictureTitleDescriptionAndEachPack) {
    // Expected values come from the booster's record, so a change of price or text in the data
    // needs no change here. row.at throws if a column is missing.
    const ItemRow row = LayerStoreItem::getDataItemByKey("crossblast");
    ASSERT_FALSE(row.empty());
    UserData::share()->setCoin(777);
    LayerStoreItem* store = openStore("crossblast");
    EXPECT_EQ(store->getLocalZOrder(), 1);
    EXPECT_EQ(LayerStoreItem::have(), store);
    EXPECT_EQ(visual::frameNameOf(store->imgItem), row.at("image"));
    EXPECT_EQ(visual::textOf(store->ribbon), row.at("name"));
    // The description is the note broken between words into lines that fit the panel.
    std::string description = visual::textOf(store->textDesc);
    // This rests on the length of the note in the data: one shortened to fit a single line would
    // fail here.
    EXPECT_NE(description.find('\n'), std::string::npos) << "this note takes two lines";
    // Each line break has to stand in for exactly one space; a space kept beside the break would
    // leave two and fail the comparison.
    std::replace(description.begin(), description.end(), '\n', ' ');
    EXPECT_EQ(description, row.at("note"));
    for (int pack = 1; pack <= 3; ++pack) {
        SCOPED_TRACE(pack);
        const std::string n = std::to_string(pack);
        // Buttons count from 0 and packs from 1: pack 1 is buyButtons[0], with "quantity1" and
        // "price1" in the record.
        EXPECT_EQ(textAt(store->buyButtons[pack - 1], "lbItemValue"), row.at("quantity" + n));
        EXPECT_EQ(textAt(store->buyButtons[pack - 1], "lbCoinValue"), "x" + row.at("price" + n));
    }
    EXPECT_EQ(coinCounter(store), "777");
    EXPECT_EQ(store->coin->getLocalZOrder(), 11);
    EXPECT_EQ(store->coin->getPosition(), VisibleRect::rightTop());
    EXPECT_EQ(countOf(harness::clipsPlayed(), "rootNode in"), 1) << "the counter comes in when built";
}

TEST_F(LayerStoreItemTest, ExactPriceBuysAndOnlyTheThirdPackSavesAtOnce) {
    const ItemRow row = LayerStoreItem::getDataItemByKey("watersplash");
    struct Case {
        int pack;
        bool savesAtOnce;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.pack);
        const int price = LayerStoreItem::packPrice(row, c.pack);
        const int count = LayerStoreItem::packQuantity(row, c.pack);
        // With a price of 0 the buy would leave the balance at 0 anyway, and the payment check
        // below would prove nothing.
        ASSERT_GT(price, 0);
        UserData::share()->setItem("watersplash", 2);
        UserData::share()->setCoin(price);
        // Saving first makes the file agree with memory, so any difference after the tap comes
        // from the buy itself.
        UserData::share()->save();
        const std::string before = saveFile();
        // The count and the recorded sounds outlast a round; without the reset, the first round's
        // purchase sound would satisfy the check in the later ones.
        closed = 0;
        engine::AudioEngine::recorder().clear();
        LayerStoreItem* store = openStore("watersplash");
        tapBuy(c.pack);
        EXPECT_EQ(UserData::share()->getItem("watersplash"), 2 + count);
        EXPECT_EQ(UserData::share()->getCoin(), 0);
        // Checked both ways: packs 1 and 2 must leave the file exactly as it was, although memory
        // already holds the new count, and pack 3 must change it.
        EXPECT_EQ(saveFile() != before, c.savesAtOnce);
        EXPECT_TRUE(store->isBusy());
        EXPECT_EQ(coinCounter(store), "0") << "the counter takes the balance while \"out\" plays";
        const auto played = engine::AudioEngine::recorder().playedPaths();
        EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                                [](const std::string& path) { return path.find("sound_buycomplete") != std::string::npos; }));
        EXPECT_EQ(closed, 0) << "the callbacks wait for the clip";
        runFrames(30);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(LayerStoreItem::have(), nullptr);
    }
}

TEST_F(LayerStoreItemTest, OneCoinShortChangesNothingAndTheStoreAndItsCounterComeBack) {
    const int price = LayerStoreItem::packPrice(LayerStoreItem::getDataItemByKey("colorburst"), 2);
    UserData::share()->setItem("colorburst", 1);
    // One below the price is the highest balance that must still be refused.
    UserData::share()->setCoin(price - 1);
    UserData::share()->save();
    const std::string before = saveFile();
    LayerStoreItem* store = openStore("colorburst");
    // Drops the clips of the opening, so the single "in" of store and counter counted below can
    // only be their return after the refusal.
    harness::clearClipsPlayed();
    tapBuy(2);
    EXPECT_TRUE(store->isBusy());
    runFrames(30);
    EXPECT_EQ(UserData::share()->getItem("colorburst"), 1);
    EXPECT_EQ(UserData::share()->getCoin(), price - 1);
    EXPECT_EQ(saveFile(), before);
    EXPECT_EQ(LayerStoreItem::have(), store) << "still open for another choice";
    EXPECT_FALSE(store->isBusy());
    EXPECT_EQ(closed, 0);
    const std::vector<std::string> clips = harness::clipsPlayed();
    EXPECT_EQ(countOf(clips, "rootNode out"), 1);
    EXPECT_EQ(countOf(clips, "rootNode in"), 1) << "the counter does not stay out";
    EXPECT_EQ(countOf(clips, "layer_storeitem in"), 1);

    // Another choice that can be paid goes through.
    UserData::share()->setCoin(price);
    // The same store is tapped again without reopening, so its buttons have to work after the
    // refusal.
    tapBuy(2);
    EXPECT_EQ(UserData::share()->getCoin(), 0);
}

TEST_F(LayerStoreItemTest, ASecondBuyDuringOutIsIgnoredWhileCloseStillAnswers) {
    const ItemRow row = LayerStoreItem::getDataItemByKey("rainbowjelly");
    const int price = LayerStoreItem::packPrice(row, 1);
    UserData::share()->setItem("rainbowjelly", 0);
    // Enough for three packs, so a second buy could not fail for want of coins: it would leave one
    // price instead of two.
    UserData::share()->setCoin(price * 3);
    LayerStoreItem* store = openStore("rainbowjelly");
    tapBuy(1);
    runFrames(3);
    // Calling the handler directly bypasses the touch path, so the handler itself has to refuse
    // while "out" is still playing.
    store->cb_buy(store->buyButtons[0], engine::ui::TouchEventType::ENDED, 1);
    EXPECT_EQ(UserData::share()->getCoin(), price * 2) << "one pack paid";
    EXPECT_EQ(UserData::share()->getItem("rainbowjelly"), LayerStoreItem::packQuantity(row, 1));

    // Close answers while busy; the store still goes once, its callbacks run once.
    store->retain();
    store->cb_close(store->closeButton, engine::ui::TouchEventType::ENDED);
    EXPECT_FALSE(store->closeButton->isTouchEnabled());
    runFrames(40);
    EXPECT_EQ(store->getParent(), nullptr);
    EXPECT_EQ(closed, 1);
    store->release();
}

TEST_F(LayerStoreItemTest, CloseRunsTheCallbacksAfterOutAndBuysNothing) {
    UserData::share()->setCoin(1000);
    LayerStoreItem* store = openStore("crossblast");
    ASSERT_TRUE(tapPath("LayerStoreItem/layer_storeitem/mainNode/_btn_close"));
    EXPECT_EQ(LayerStoreItem::have(), store);
    runFrames(30);
    EXPECT_EQ(LayerStoreItem::have(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UserData::share()->getCoin(), 1000);
}

TEST_F(LayerStoreItemTest, ABoosterWithNoRecordIsNotForSale) {
    UserData::share()->setCoin(50);
    LayerStoreItem* store = openStore("nosuchbooster");
    // An unchanged balance would also fit a buy at price 0; the store still being open after 30
    // frames is what tells a refusal from a sale.
    store->cb_buy(store->buyButtons[0], engine::ui::TouchEventType::ENDED, 1);
    runFrames(30);
    EXPECT_EQ(UserData::share()->getCoin(), 50);
    EXPECT_EQ(UserData::share()->getItem(""), 0);
    EXPECT_EQ(LayerStoreItem::have(), store);
}

TEST_F(LayerStoreItemTest, EveryCoinCounterFollowsRefreshEvent) {
    LayerStoreItem* store = openStore("watersplash");
    auto* second = engine::createAutoreleased<NodeCoin>();
    // This counter hangs directly on the scene, outside any store, so the event must reach it
    // without the store's help.
    engine::Director::getInstance()->getRunningScene()->addChild(second);
    UserData::share()->setCoin(4321);
    // No frame runs before the labels are read, so the listeners have to update them during the
    // dispatch.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("refreshEvent");
    EXPECT_EQ(coinCounter(store), "4321");
    EXPECT_EQ(textAt(second, "rootNode/mainNode/lbCoinT"), "4321");
}

// A level with the whole booster bar unlocked and every in-level booster used up.
class InLevelStoreTest : public LayerStoreItemTest {
protected:
    void SetUp() override {
        LayerStoreItemTest::SetUp();
        UserData::share()->setLevelPassed(40);
        // Levels and counts are set before the game is created, so the booster bar starts from
        // them. The loop follows the data, so a booster added there is emptied too.
        for (const ItemRow& row : LayerStoreItem::loadDataItemInGame()) UserData::share()->setItem(row.at("key"), 0);
        game_ = engine::createAutoreleased<LayerGamePlay>();
        game_->replaceScene(false);
        game_->newGame(Level::create(2), false);
        step();
        step();
    }
};

TEST_F(InLevelStoreTest, AnEmptySlotOpensTheStoreAndABuyRefreshesItsBadge) {
    engine::Node* slot = hud()->getNodeItem("crossblast");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(textAt(slot, "_text_amount"), "+");
    tap(harness::worldCenter(slot));
    LayerStoreItem* store = LayerStoreItem::have();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->itemKey, "crossblast");
    EXPECT_FALSE(MatchScreens::haltingPopupShown()) << "the store does not halt play";
    // This store was opened by the slot and not by openStore, so its "in" clip has to be played
    // out here before the buy.
    settleIn();
    const int price = LayerStoreItem::packPrice(LayerStoreItem::getDataItemByKey("crossblast"), 1);
    // The coins arrive after the store has opened, so the buy must go by the balance at the moment
    // of the tap.
    UserData::share()->setCoin(price);
    tapBuy(1);
    runFrames(30);
    EXPECT_EQ(LayerStoreItem::have(), nullptr);
    // The slot found before the buy is read again, so its badge must be updated in place; the
    // count started at 0, so the text is just the pack's quantity.
    EXPECT_EQ(textAt(slot, "_text_amount"),
              std::to_string(LayerStoreItem::packQuantity(LayerStoreItem::getDataItemByKey("crossblast"), 1)));
}

} // namespace
