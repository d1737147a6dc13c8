// The reward offer over the won screen: the free first offer (one tap, no video, no way
// out), later offers by video with the close button after the remote delay, both reward
// types, one offer per parent, and a video ending after the offer is gone.

#include "PopupOverMapFixture.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Text.h"
#include "match/AlgorithmGame.h"
#include "screens/popups/NodeWatchAdGetCoin.h"
#include "services/DailyEvents.h"
#include "services/SaveXml.h"
#include "services/UserData.h"
#include "services/Utils.h"

#include <string>

namespace {

using engine::ui::TouchEventType;

using popup_test::scene;
using popup_test::toastText;

// Hangs offers on an empty node that takes the place of the won screen. The scene owns that node
// and `parent` is a plain pointer, so a test that removes the node must also null the pointer.
class NodeWatchAdGetCoinTest : public PopupOverMapTest {
protected:
    void SetUp() override {
        PopupOverMapTest::SetUp();
        // No game runs here: the analytics of the free gift have no HUD to read.
        AlgorithmGame::getInstance()->hud = nullptr;
        parent = engine::Node::create();
        scene()->addChild(parent, 1);
    }
    // Returns what addToNode gives, which is the existing offer when the parent already holds one.
    // The 20 frames let the new offer enter before it is inspected.
    NodeWatchAdGetCoin* offer(int type) {
        NodeWatchAdGetCoin* added = NodeWatchAdGetCoin::addToNode(parent, type, 3);
        runFrames(20);
        return added;
    }
    // Writes the same setting that taking the free offer leaves behind. Call it before offer(),
    // because an offer takes its free or paid form from it when created.
    static void takeFreeOffer() {
        engine::SettingsStore::getInstance()->setBoolForKey(NodeWatchAdGetCoin::kFreeTakenKey, true);
    }
    // Can be changed between taps on one offer, since readiness is asked for at the tap and not
    // when the offer opens.
    void videoReady(bool ready) { host->answer("com/kovira/lib/KvUtils", "isRewardAdReady", "()Z", engine::Value(ready)); }
    // Sends both phases of a tap straight to the handler, so no hit test or input dispatch is
    // involved.
    static void watch(NodeWatchAdGetCoin* offer) {
        offer->cb_watch(offer->watchButton, TouchEventType::BEGAN);
        offer->cb_watch(offer->watchButton, TouchEventType::ENDED);
    }
    bool onParent() const { return parent->getChildByName("NodeWatchAdGetCoin") != nullptr; }
    engine::Node* parent = nullptr;
};

} // namespace

TEST_F(NodeWatchAdGetCoinTest, TheFirstOfferIsFreeTakenWithOneTapAndCannotBeDeclined) {
    UserData::share()->setCoin(10);
    NodeWatchAdGetCoin* free = offer(NodeWatchAdGetCoin::kCoins);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getLocalZOrder(), NodeWatchAdGetCoin::kDepth);
    EXPECT_NE(free->getChildByName("rootNode"), nullptr);
    // A video offer shows its close button after 2 s here, so five seconds rules out that the
    // button is merely late.
    runSeconds(5.0f);
    EXPECT_FALSE(free->closeButton->isVisible()) << "no way to decline the free offer";
    EXPECT_FALSE(free->watchButton->getChildByName("Image_6")->isVisible()) << "no video mark";

    // The bytes on disk are taken before the tap, so a difference afterwards means the reward was
    // written out and not just held in memory.
    const std::string before = saveFile();
    watch(free);
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey(NodeWatchAdGetCoin::kFreeTakenKey, false));
    EXPECT_EQ(UserData::share()->getCoin(), 110);
    EXPECT_NE(saveFile(), before) << "the free offer is a save point";
    // The toast appears 0.1 s after it is requested, so checking at once would find none.
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "You received +100 Coin");
    runSeconds(1.0f);
    EXPECT_FALSE(onParent());

    // The first offer has left the parent by now, so this is a new one and not the old one handed
    // back.
    NodeWatchAdGetCoin* next = offer(NodeWatchAdGetCoin::kCoins);
    EXPECT_TRUE(next->freeTaken) << "the free offer is taken once per installation";
}

TEST_F(NodeWatchAdGetCoinTest, LaterOffersNeedACompletedVideoAndShowCloseAfterTheRemoteDelay) {
    takeFreeOffer();
    UserData::share()->setCoin(10);
    NodeWatchAdGetCoin* paid = offer(NodeWatchAdGetCoin::kCoins);
    EXPECT_TRUE(paid->watchButton->getChildByName("Image_6")->isVisible());
    EXPECT_FALSE(paid->closeButton->isVisible());
    runSeconds(2.0f);  // the remote delay reads 0 here: 2 s
    EXPECT_TRUE(paid->closeButton->isVisible());

    // With no video ready the offer stays open and its button becomes usable again. Nothing is
    // granted, as the coin check further down still finds 10.
    videoReady(false);
    watch(paid);
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "Sorry...No Ad available!");
    EXPECT_TRUE(paid->watchButton->isTouchEnabled()) << "the watch button can be tapped again";
    runSeconds(2.0f);

    videoReady(true);
    watch(paid);
    // A video closed early counts as a retry: the button comes back and the coins stay at 10.
    videoEnds(false);
    EXPECT_TRUE(paid->watchButton->isTouchEnabled());
    EXPECT_EQ(UserData::share()->getCoin(), 10);

    // Read after the two failed tries, so the difference checked below belongs to the completed
    // video alone: 10 + 100 = 110 coins.
    const std::string before = saveFile();
    watch(paid);
    videoEnds(true);
    EXPECT_EQ(UserData::share()->getCoin(), 110);
    EXPECT_NE(saveFile(), before);
    runSeconds(1.0f);
    EXPECT_FALSE(onParent());
}

TEST_F(NodeWatchAdGetCoinTest, TheBoosterOfferAddsOneOfEachWhateverTheCounts) {
    takeFreeOffer();
    videoReady(true);
    // One stocked booster and one at zero: 7 becomes 8 and 0 becomes 1, so the reward adds to the
    // count and does not top it up to a fixed number.
    UserData::share()->setItem("watersplash", 7);
    UserData::share()->setItem("colorburst", 0);
    NodeWatchAdGetCoin* items = offer(NodeWatchAdGetCoin::kItems);
    watch(items);
    videoEnds(true);
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 8);
    EXPECT_EQ(UserData::share()->getItem("colorburst"), 1);
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "You received bonus gift");
}

TEST_F(NodeWatchAdGetCoinTest, OneOfferPerParentAndTheCloseButtonCloses) {
    takeFreeOffer();
    NodeWatchAdGetCoin* first = offer(NodeWatchAdGetCoin::kCoins);
    // Asking for the other reward type still returns the first offer; the new type does not
    // replace it.
    EXPECT_EQ(offer(NodeWatchAdGetCoin::kItems), first);
    int offers = 0;
    // The comparison adds 1 for a match and 0 otherwise, which turns the sum into a count of
    // offers.
    for (engine::Node* child : parent->getChildren()) offers += child->getName() == "NodeWatchAdGetCoin";
    EXPECT_EQ(offers, 1);
    runSeconds(2.0f);
    // The button is disabled in the same call, so a second tap cannot start the closing again
    // while the offer is on its way out.
    first->cb_close(first->closeButton, TouchEventType::ENDED);
    EXPECT_FALSE(first->closeButton->isEnabled());
    runSeconds(1.0f);
    EXPECT_FALSE(onParent());
}

TEST_F(NodeWatchAdGetCoinTest, AVideoEndingAfterTheOfferIsGoneGrantsNothing) {
    takeFreeOffer();
    videoReady(true);
    UserData::share()->setCoin(10);
    NodeWatchAdGetCoin* gone = offer(NodeWatchAdGetCoin::kCoins);
    watch(gone);
    // Removal frees the offer while its video is still pending, so `gone` must not be used after
    // this. The video's end has to notice that the offer no longer exists.
    parent->removeFromParentAndCleanup(true);
    parent = nullptr;
    videoEnds(true);
    EXPECT_EQ(UserData::share()->getCoin(), 10);
}
