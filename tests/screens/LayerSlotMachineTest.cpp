// The slot machine: prices through the day, the payout table, the exact order of rand()
// draws (random turn, then the result), reels landing on the drawn symbols, the result
// popup, the opener's callbacks after spins and rewards, and closing (never mid-spin).
#include "LevelMapFixture.h"

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/slot/KVSlot.h"
#include "screens/slot/KVSlotMachine.h"
#include "screens/slot/LayerSlotMachine.h"
#include "screens/slot/SlotRules.h"
#include "services/DailyEvents.h"
#include "services/UserData.h"

#include <deque>

namespace {

// rand() answers these in order, then 0 (a reel without a turn, a forced win of symbol 0).
class ScriptedRand {
public:
    ScriptedRand() {
        engine::random::setCRandSource([this] {
            ++draws;
            if (script.empty()) return 0;
            const int next = script.front();
            script.pop_front();
            return next;
        });
    }
    ~ScriptedRand() { engine::random::setCRandSource(nullptr); }
    // The draws of one spin without random turns: three reels (drop, stop), then the result.
    void spin(std::initializer_list<int> result) {
        for (int reel = 0; reel < 3; ++reel) script.insert(script.end(), {0, 0});
        script.insert(script.end(), result);
    }
    std::deque<int> script;
    int draws = 0;
};

} // namespace

TEST(SlotRulesTest, PricePerSpinAndItsLabel) {
    struct Case {
        int spinsToday;
        int price;
        const char* label;
    } cases[] = {{0, 0, "FREE"}, {1, 10, "10"}, {2, 20, "20"}, {7, 70, "70"}};
    for (const Case& c : cases) {
        EXPECT_EQ(slot_rules::spinPrice(c.spinsToday), c.price) << c.spinsToday;
        EXPECT_EQ(slot_rules::priceText(c.spinsToday), c.label) << c.spinsToday;
    }
}

TEST(SlotRulesTest, PayoutTableAndResultPicture) {
    struct Case {
        int winIndex;
        int coins;
        const char* frame;
    } cases[] = {{-1, 10, "sm_item12.png"}, {0, 0, "sm_item1.png"},  {1, 0, "sm_item2.png"},
                 {2, 0, "sm_item3.png"},    {3, 40, "sm_item4.png"}, {4, 0, "sm_item5.png"},
                 {5, 0, "sm_item6.png"},    {6, 20, "sm_item7.png"}, {7, 80, "sm_item8.png"},
                 {8, 40, "sm_item9.png"},   {9, 10, "sm_item10.png"}, {10, 150, "sm_item11.png"}};
    for (const Case& c : cases) {
        EXPECT_EQ(slot_rules::payout(c.winIndex), c.coins) << c.winIndex;
        EXPECT_EQ(slot_rules::resultFrame(c.winIndex), c.frame) << c.winIndex;
    }
    EXPECT_EQ(slot_rules::payout(11), 0);
    EXPECT_EQ(slot_rules::payout(-2), 0);
}

class LayerSlotMachineTest : public LevelMapTest {
protected:
    LayerSlotMachine* open() {
        auto* screen = engine::createAutoreleased<LayerSlotMachine>();
        screen->callbacks.push_back([this] { ++callbackRuns; });
        screen->addToCurrentScene();
        step();
        return screen;
    }
    static std::string text(const std::string& path) {
        auto* label = dynamic_cast<engine::ui::Text*>(harness::findByPath(path));
        return label ? label->getString() : "<missing>";
    }
    static engine::ui::Widget* button(const std::string& name) {
        return dynamic_cast<engine::ui::Widget*>(harness::findByPath(name));
    }
    // The symbol index in the middle of a standing reel.
    static int middleSymbol(const KVSlot* reel) {
        for (size_t i = 0; i < reel->items.size(); ++i)
            if (reel->items[i]->getPositionY() == 180) return static_cast<int>(i);
        return -1;
    }

    int callbackRuns = 0;
};

TEST_F(LayerSlotMachineTest, FreeThenTenThenTwentyEachPayingByTheTable) {
    ScriptedRand rand;
    UserData::share()->setCoin(25);
    open();
    EXPECT_EQ(text("spinValue"), "FREE");
    EXPECT_EQ(text("labelCoin"), "25");

    struct Spin {
        std::initializer_list<int> draws;
        int price;
        int winIndex;
        int targets[3];
        const char* nextLabel;
    } spins[] = {
        {{0, 10}, 0, 10, {10, 10, 10}, "10"},   // forced win of "sm_item11.png": 150
        {{1, 3, 4, 5}, 10, -1, {3, 4, 5}, "20"}, // no three alike: 10
        {{3, 7, 7, 7}, 20, 7, {7, 7, 7}, "30"},  // three alike by chance: 80
    };
    int coins = 25;
    for (const Spin& spin : spins) {
        SCOPED_TRACE(spin.price);
        rand.spin(spin.draws);
        const int runsBefore = callbackRuns;
        ASSERT_TRUE(harness::tapPath("btnSpin"));
        coins -= spin.price;
        EXPECT_EQ(UserData::share()->getCoin(), coins);
        EXPECT_EQ(text("labelCoin"), std::to_string(coins));
        EXPECT_EQ(callbackRuns, runsBefore + 1) << "the paid spin runs the callbacks";
        EXPECT_EQ(text("spinValue"), spin.nextLabel);
        EXPECT_FALSE(button("btnSpin")->isEnabled());
        EXPECT_FALSE(button("btnBack")->isEnabled());

        runSeconds(6.4f);
        EXPECT_EQ(UserData::share()->getCoin(), coins) << "nothing paid before 6.5 s";
        runSeconds(0.2f);
        coins += slot_rules::payout(spin.winIndex);
        KVSlotMachine* machine = KVSlotMachine::getInstance();
        EXPECT_EQ(machine->winIndex, spin.winIndex);
        EXPECT_EQ(UserData::share()->getCoin(), coins);
        EXPECT_EQ(text("labelCoin"), std::to_string(coins));
        EXPECT_EQ(callbackRuns, runsBefore + 2) << "the reward runs them again";
        EXPECT_TRUE(button("btnSpin")->isEnabled());
        EXPECT_TRUE(button("btnBack")->isEnabled());
        auto* item = dynamic_cast<engine::ui::ImageView*>(harness::findByPath("LayerSlotMachine/slotWin/Node_1/item"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTextureFile(), slot_rules::resultFrame(spin.winIndex));
        runSeconds(2.6f);
        EXPECT_EQ(harness::findByPath("LayerSlotMachine/slotWin"), nullptr) << "the result popup goes after 2.5 s";
        // The last reel may still be on its final turn at the reward (due at 5.5 s, it lands
        // at the next pass of its target); by now all three show the drawn symbols.
        for (int reel = 1; reel <= 3; ++reel) {
            EXPECT_TRUE(machine->reel(reel)->standing()) << reel;
            EXPECT_EQ(middleSymbol(machine->reel(reel)), spin.targets[reel - 1]) << reel;
        }
    }
    EXPECT_EQ(DailyEvents::share()->getDailySpin(), 3);
    EXPECT_EQ(coins, 25 + 150 - 10 + 10 - 20 + 80);
}

TEST_F(LayerSlotMachineTest, TooFewCoinsChangeNothingAndTheExactPriceIsEnough) {
    ScriptedRand rand;
    DailyEvents::share()->setDailySpin(2);
    UserData::share()->setCoin(19);
    open();
    EXPECT_EQ(text("spinValue"), "20");
    ASSERT_TRUE(harness::tapPath("btnSpin"));
    EXPECT_EQ(UserData::share()->getCoin(), 19);
    EXPECT_EQ(DailyEvents::share()->getDailySpin(), 2);
    EXPECT_EQ(callbackRuns, 0);
    EXPECT_TRUE(button("btnSpin")->isEnabled());
    EXPECT_EQ(rand.draws, 0);

    UserData::share()->setCoin(20);
    ASSERT_TRUE(harness::tapPath("btnSpin"));
    EXPECT_EQ(UserData::share()->getCoin(), 0);
    EXPECT_EQ(DailyEvents::share()->getDailySpin(), 3);
}

// The random turn takes its draws reel by reel before the result is drawn 2 s later: a
// dropped draw, then steps while a draw exceeds the steps made.
TEST_F(LayerSlotMachineTest, RandomTurnThenResultInTheirExactOrder) {
    ScriptedRand rand;
    rand.script = {9, 5, 5, 0,  // reel 1: two steps
                   9, 0,        // reel 2: none
                   9, 13, 0,    // reel 3: one step
                   1, 2, 6, 9}; // the result: not forced, 2 / 6 / 9
    open();
    ASSERT_TRUE(harness::tapPath("btnSpin"));
    KVSlotMachine* machine = KVSlotMachine::getInstance();
    EXPECT_EQ(rand.draws, 9);
    // Each step moves the ring down half a window, the bottom symbol to the top (10 x 180):
    // after two steps item 2 is at the bottom and item 0 nine places above it; after one,
    // item 1 is at the bottom and item 0 at the top.
    const auto y = [machine](int reel, int item) { return machine->reel(reel)->items[item]->getPositionY(); };
    EXPECT_NEAR(y(1, 0) - y(1, 2), 1620, 0.01);
    EXPECT_NEAR(y(2, 0) - y(2, 1), -180, 0.01);
    EXPECT_NEAR(y(3, 0) - y(3, 1), 1800, 0.01);
    EXPECT_LE(y(1, 2), 0);
    EXPECT_EQ(machine->reel(1)->targetIndex, -1);
    runSeconds(2.0f);
    EXPECT_EQ(rand.draws, 13);
    EXPECT_EQ(machine->reel(1)->targetIndex, 2);
    EXPECT_EQ(machine->reel(2)->targetIndex, 6);
    EXPECT_EQ(machine->reel(3)->targetIndex, 9);
    EXPECT_EQ(machine->winIndex, -1);
    runSeconds(5.0f);
    EXPECT_EQ(middleSymbol(machine->reel(1)), 2);
    EXPECT_EQ(middleSymbol(machine->reel(2)), 6);
    EXPECT_EQ(middleSymbol(machine->reel(3)), 9);
    EXPECT_EQ(UserData::share()->getCoin(), 10);
}

// Reels become due 0.8, 2.0 and 3.5 s after the draw and land the next time their target
// passes the window's bottom edge, easing back up at 600 points a second.
TEST_F(LayerSlotMachineTest, ReelsLandInTurnAndEaseUpToTheMiddle) {
    ScriptedRand rand;
    rand.spin({0, 4});
    open();
    ASSERT_TRUE(harness::tapPath("btnSpin"));
    KVSlotMachine* machine = KVSlotMachine::getInstance();
    runSeconds(2.0f + 0.75f);
    for (int reel = 1; reel <= 3; ++reel) EXPECT_FALSE(machine->reel(reel)->stopDue) << reel;
    runSeconds(0.1f);
    EXPECT_TRUE(machine->reel(1)->stopDue);
    EXPECT_FALSE(machine->reel(2)->stopDue);
    ASSERT_TRUE(runUntil([&] { return machine->reel(1)->landing; }, 90));
    EXPECT_LT(machine->reel(1)->items[4]->getPositionY(), 0);
    EXPECT_TRUE(runUntil([&] { return machine->reel(1)->standing(); }, 30));
    EXPECT_FALSE(machine->reel(3)->landing);
    runSeconds(3.0f);
    for (int reel = 1; reel <= 3; ++reel) EXPECT_EQ(middleSymbol(machine->reel(reel)), 4) << reel;
}

TEST_F(LayerSlotMachineTest, BackdropCannotCloseWhileSpinningAndClosingRunsNoCallbacks) {
    ScriptedRand rand;
    UserData::share()->setCoin(0);
    open();
    ASSERT_TRUE(harness::tapPath("btnSpin"));
    runSeconds(1.0f);
    tap(engine::Vec2(30, 30));  // the dark backdrop around the panel
    EXPECT_TRUE(LayerSlotMachine::have()) << "a paid spin pays out first";
    runSeconds(5.6f);
    EXPECT_EQ(UserData::share()->getCoin(), 0) << "a forced win of symbol 0 pays nothing";
    EXPECT_EQ(callbackRuns, 2);
    tap(engine::Vec2(30, 30));
    EXPECT_FALSE(LayerSlotMachine::have());
    EXPECT_EQ(callbackRuns, 2);
}

TEST_F(LayerSlotMachineTest, ReopeningGivesExactlyThreeNewReelsOfElevenSymbols) {
    open();
    ASSERT_TRUE(harness::tapPath("btnBack"));
    EXPECT_FALSE(LayerSlotMachine::have());
    open();
    KVSlotMachine* machine = KVSlotMachine::getInstance();
    ASSERT_NE(machine->getParent(), nullptr);
    EXPECT_EQ(machine->getParent()->getName(), "layer");
    EXPECT_EQ(machine->getChildrenCount(), 3u);
    EXPECT_EQ(machine->itemCount, 11);
    const engine::Vec2 markers[3] = {{-165, 0}, {0, 0}, {165, 0}};
    for (int reel = 1; reel <= 3; ++reel) {
        EXPECT_EQ(machine->reel(reel)->items.size(), 11u);
        EXPECT_EQ(machine->reel(reel)->container->getPosition(), markers[reel - 1] - engine::Vec2(75, 180));
        EXPECT_EQ(machine->reel(reel)->items[3]->getPositionY(), 3 * 180) << "item i at i x H / 2";
    }
    EXPECT_EQ(harness::findByPath("spinValue") != nullptr, true);
}
