// The lives popup: its row labels and their letter colours, the two coin purchases, the
// video life, the callbacks after each purchase and on closing, and late video outcomes.

#include "PopupOverMapFixture.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelWidget.h"
#include "engine/ui/Text.h"
#include "screens/popups/LayerBuyLive.h"
#include "services/DailyEvents.h"
#include "services/SaveXml.h"
#include "services/UserData.h"
#include "services/Utils.h"

#include <string>

namespace {

using engine::ui::TouchEventType;

using popup_test::scene;
using popup_test::toastText;

// Tests start with 2 lives of 5 unless they set their own, so raising the maximum, refilling and a
// video life all have room to show.
class LayerBuyLiveTest : public PopupOverMapTest {
protected:
    void SetUp() override {
        // The base must run first: the lives are written into the state it prepares and would
        // otherwise be set too early.
        PopupOverMapTest::SetUp();
        DailyEvents::share()->setBonusLifeMax(5);
        DailyEvents::share()->setCurrentLife(2);
    }
    LayerBuyLive* open(bool videoReady = false) {
        // Answered before the popup is created, because a video that becomes ready later does not
        // enable the third row.
        host->answer("com/kovira/lib/KvUtils", "isRewardAdReady", "()Z", engine::Value(videoReady));
        auto* popup = engine::createAutoreleased<LayerBuyLive>();
        // Counts the runs, so a test can tell a callback that ran once from one that ran twice or
        // not at all.
        popup->callbacks.push_back([this] { ++callbacksRun; });
        popup->addToCurrentScene();
        runFrames(20);
        return popup;
    }
    std::string label(LayerBuyLive* popup, int row) { return popup->rowLabel(row)->getString(); }
    // Calls the row's handler directly with a press and a release, so neither the button's
    // position nor its enabled state plays a part. Tests that care about the enabled state ask the
    // button itself.
    static void tapRow(LayerBuyLive* popup, int row) {
        auto handler = row == 1 ? &LayerBuyLive::cb_buy1 : row == 2 ? &LayerBuyLive::cb_buy2 : &LayerBuyLive::cb_buy3;
        (popup->*handler)(popup->rowButton(row), TouchEventType::BEGAN);
        (popup->*handler)(popup->rowButton(row), TouchEventType::ENDED);
    }
    int callbacksRun = 0;
};

} // namespace

// The text is built from four plain numbers, without an open popup. The caller works out the
// result of the purchase, including that 10/10 stays 10/10.
TEST(LayerBuyLiveRules, RowLabelsTable) {
    struct Case {
        int lives, max, livesAfter, maxAfter;
        const char* text;
    };
    const Case cases[] = {{2, 5, 2, 6, "from  2/5  to  2/6"}, {2, 5, 5, 5, "from  2/5  to  5/5"},
                          {10, 10, 10, 10, "from  10/10  to  10/10"}, {0, 9, 0, 10, "from  0/9  to  0/10"}};
    for (const Case& c : cases)
        EXPECT_EQ(LayerBuyLive::rowText(c.lives, c.max, c.livesAfter, c.maxAfter), c.text);
}

TEST_F(LayerBuyLiveTest, LabelsAreColouredLetterByLetterOnThePlaceholder) {
    LayerBuyLive* popup = open();
    engine::Label* letters = popup->rowLabel(3)->getVirtualRenderer();
    // Row 3 is used for the colours because its text does not depend on the lives, so the letter
    // positions below stay fixed.
    ASSERT_EQ(popup->rowLabel(3)->getString(), "from  1/1  to  1/1") << "row 3 keeps the text it was built with";
    const engine::Rgb brown(139, 78, 0), red(255, 0, 0), green(0, 106, 0);
    // "from  1/1  to  1/1": the first "/" at 7 colours 5..8 (5 is a space, skipped), the
    // second at 16 colours 15..17.
    struct Case {
        int index;
        engine::Rgb colour;
    };
    const Case cases[] = {{0, brown}, {3, brown}, {6, red},    {7, red},    {8, red},     {11, brown},
                          {12, brown}, {15, green}, {16, green}, {17, green}};
    for (const Case& c : cases) {
        const engine::Rgb got = letters->getLetterColor(c.index);
        EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b) << "letter " << c.index;
    }
    // The colour table must have no entry for the space: colouring starts two places before the
    // first slash and has to skip it.
    EXPECT_EQ(letters->getLetterColors().count(5), 0u) << "a space has no letter";
    EXPECT_EQ(label(popup, 1), "from  2/5  to  2/6") << "refreshed on entering";
    EXPECT_EQ(label(popup, 2), "from  2/5  to  5/5");
}

TEST_F(LayerBuyLiveTest, RaisingTheMaximumCostsAThousandSavesAndRunsTheCallbacks) {
    UserData::share()->setCoin(1000);
    LayerBuyLive* popup = open();
    const std::string before = saveFile();
    tapRow(popup, 1);
    EXPECT_EQ(DailyEvents::share()->getBonusLifeMax(), 6);
    EXPECT_EQ(UserData::share()->getCoin(), 0);
    EXPECT_NE(saveFile(), before) << "a purchase is a save point";
    EXPECT_EQ(callbacksRun, 1);
    // The label already offers the next purchase: the maximum is now 6 and would become 7, while
    // the 2 lives are untouched.
    EXPECT_EQ(label(popup, 1), "from  2/6  to  2/7");
    EXPECT_TRUE(LayerBuyLive::have()) << "the popup stays open";
}

TEST_F(LayerBuyLiveTest, UnpaidPurchasesAndFullLivesChangeNothing) {
    // One coin short of the price of 1000; 149 below is likewise one short of the refill's 150.
    UserData::share()->setCoin(999);
    LayerBuyLive* popup = open();
    const std::string before = saveFile();
    tapRow(popup, 1);
    UserData::share()->setCoin(149);
    tapRow(popup, 2);
    EXPECT_EQ(DailyEvents::share()->getBonusLifeMax(), 5);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 2);
    EXPECT_EQ(callbacksRun, 0);
    EXPECT_EQ(saveFile(), before);

    // Now there are coins enough, but the lives are full, so the refusal has a different cause and
    // is explained by a toast.
    UserData::share()->setCoin(500);
    DailyEvents::share()->setCurrentLife(5);
    tapRow(popup, 2);
    // Gives the toast a moment to appear before its text is read.
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "Your life is max");
    EXPECT_EQ(UserData::share()->getCoin(), 500);
    EXPECT_EQ(callbacksRun, 0);
}

TEST_F(LayerBuyLiveTest, RefillSetsLivesToTheMaximumForAHundredAndFifty) {
    UserData::share()->setCoin(200);
    LayerBuyLive* popup = open();
    tapRow(popup, 2);
    // The refill goes straight from 2 to 5 and leaves the maximum alone; 200 - 150 = 50 coins
    // remain.
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 5);
    EXPECT_EQ(UserData::share()->getCoin(), 50);
    EXPECT_EQ(callbacksRun, 1);
    EXPECT_EQ(label(popup, 2), "from  5/5  to  5/5");
}

TEST_F(LayerBuyLiveTest, AMaximumOfTenMeansUnlimitedLives) {
    // One below the unlimited value, so a single purchase crosses it. The lives then jump from 2
    // to 10 without a refill.
    DailyEvents::share()->setBonusLifeMax(9);
    UserData::share()->setCoin(5000);
    LayerBuyLive* popup = open();
    tapRow(popup, 1);
    EXPECT_EQ(DailyEvents::share()->getBonusLifeMax(), 10);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 10);
    EXPECT_EQ(label(popup, 1), "from  10/10  to  10/10");
    tapRow(popup, 1);
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "Your life is unlimited now");
    // One purchase was paid for, 5000 - 1000; the second tap was refused without taking coins.
    EXPECT_EQ(UserData::share()->getCoin(), 4000);
}

TEST_F(LayerBuyLiveTest, AVideoGivesOneLifeUpToTheMaximum) {
    LayerBuyLive* popup = open(true);
    ASSERT_TRUE(popup->rowButton(3)->isEnabled());
    const std::string before = saveFile();
    tapRow(popup, 3);
    // A video closed early gives a message and no life, and the row can be used again afterwards.
    videoEnds(false);
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "Sorry... You closed video soon!");
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 2);
    // Lets the toast pass, so that a later check does not read this one's text.
    runSeconds(2.0f);

    tapRow(popup, 3);
    videoEnds(true);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 3);
    EXPECT_NE(saveFile(), before);
    EXPECT_EQ(label(popup, 1), "from  3/5  to  3/6");
    runSeconds(2.0f);

    // The lives are filled before the video is started, so even a completed one must not push them
    // above the maximum of 5.
    DailyEvents::share()->setCurrentLife(5);
    tapRow(popup, 3);
    videoEnds(true);
    runSeconds(0.15f);
    EXPECT_EQ(toastText(), "Your life is max");
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 5);
}

TEST_F(LayerBuyLiveTest, WithoutAReadyVideoTheThirdRowStaysDisabled) {
    LayerBuyLive* popup = open(false);
    EXPECT_FALSE(popup->rowButton(3)->isEnabled());
    // The video becomes ready with the popup already open. Two seconds later the row is still
    // disabled, so readiness counts as it was on opening.
    host->answer("com/kovira/lib/KvUtils", "isRewardAdReady", "()Z", engine::Value(true));
    runSeconds(2.0f);
    EXPECT_FALSE(popup->rowButton(3)->isEnabled());
}

TEST_F(LayerBuyLiveTest, AVideoEndingAfterThePopupClosedGrantsNothing) {
    LayerBuyLive* popup = open(true);
    tapRow(popup, 3);
    // Closed while the video is still running. The popup pointer must not be used after the wait
    // below, when the popup is gone.
    popup->cb_close(nullptr, TouchEventType::ENDED);
    runSeconds(1.0f);
    ASSERT_FALSE(LayerBuyLive::have());
    EXPECT_EQ(callbacksRun, 1) << "closing runs the callbacks once";
    // The late outcome finds no popup to reward, so the lives stay at the 2 set by the fixture.
    videoEnds(true);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), 2);
}
