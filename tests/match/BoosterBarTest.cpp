// The booster bar in a running game scene: which slots the levels passed unlock, the stock
// badges, and the touch flows (tap, drag and drop, the store on an empty slot, the item
// tutorial's limits, halted play) through the engine's input path.
#include "MatchTestSupport.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/ItemRow.h"
#include "match/LayerGamePlay.h"
#include "match/MatchScreens.h"
#include "services/UserData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

// A tutorial step that allows one booster and one drop cell.
class OneStepTutorial : public ItemTutorial {
public:
    // Set by the test once the level has created the tutorial. Both overloads below compare for
    // exact equality, so one booster key and one cell pass and anything else is refused.
    std::string key;
    engine::Vec2 cell;
    bool checkItemInTutorial(const std::string& k) override { return k == key; }
    bool checkItemInTutorial(const engine::Vec2& c) override { return c == cell; }
};

// Fixture for driving the bar with simulated touches. The usual order is to set the stock, then
// call start(), then press, move and release, because the bar takes its slots and badges from the
// user data when a level starts.
class BoosterBar : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // Item records outlive a single test, so they are dropped here and again in TearDown; a
        // test that wrote its own items.json would otherwise pass its records on to the next one.
        ItemRecords::clear();
        // Replaces the store screen: the key is noted and the callback is kept, so a test decides
        // when the store "closes". The lambda captures the fixture and is usable only while the
        // fixture lives.
        MatchScreens::get().openStoreItem = [this](const std::string& key, std::function<void()> onClosed) {
            storeOpenedFor.push_back(key);
            storeClosed = std::move(onClosed);
        };
    }
    void TearDown() override {
        ItemRecords::clear();
        MatchTest::TearDown();
    }

    // Records of this test's own, with an untargeted in-level booster first.
    void useRecordsWithATapBooster() {
        // An ofstream does not create missing directories, so the folder has to exist before the
        // file is opened.
        std::filesystem::create_directories(writableDir() + "data");
        // The writable directory comes first so that the items.json written below is found ahead
        // of the fixtures' own, while other files still resolve from the fixture root.
        engine::FileUtils::getInstance()->setSearchPaths({writableDir(), fixtureRoot()});
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it. The "target" value is what separates the two
        // records: "false" acts on touch, "true" has to be dragged to a cell.
        std::ofstream(writableDir() + "data/items.json", std::ios::trunc)
            << R"([{"key":"plusthreemoves","image":"item_plusthreemoves.png","name":"+3","booster":"false","note":"",
                    "target":"false","quantity1":"3","price1":"1","quantity2":"5","price2":"2","quantity3":"9","price3":"3"},
                   {"key":"colorburst","image":"item_colorburst.png","name":"Burst","booster":"no","note":"",
                    "target":"true","quantity1":"3","price1":"1","quantity2":"5","price2":"2","quantity3":"9","price3":"3"}])";
        // Forces the next lookup to read the new file. Call this helper before start(), which
        // builds the bar from the records.
        ItemRecords::clear();
    }

    // The level count must be stored before startLevel, since the unlocked slots depend on it. The
    // ASSERT macros return from the function they stand in, which is why this helper returns void.
    void start(int levelsPassed) {
        UserData::share()->setLevelPassed(levelsPassed);
        ASSERT_TRUE(startLevel(1));
        runFrames(1);
        ASSERT_TRUE(settle());
    }

    // Null for a booster that has no slot. The helpers below dereference the result, so they need
    // a key that is unlocked.
    engine::Node* slot(const std::string& key) const { return hud()->getNodeItem(key); }
    // Takes the slot's centre in its own space and converts it to the world space that touches
    // use; a 100 by 80 slot is pressed at local (50, 40).
    engine::Vec2 slotPoint(const std::string& key) const {
        engine::Node* node = slot(key);
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    std::string badge(const std::string& key) const {
        return dynamic_cast<engine::ui::Text*>(slot(key)->getChildByName("_text_amount"))->getString();
    }
    std::string badgeFrame(const std::string& key) const {
        return dynamic_cast<engine::ui::ImageView*>(slot(key)->getChildByName("bg_circle"))->getTextureFile();
    }
    // Keeps child order, so comparing against a list checks the order of the slots as well as
    // their presence.
    std::vector<std::string> slotNames() const {
        std::vector<std::string> names;
        for (engine::Node* child : hud()->bottomBar->getChildren()) names.push_back(child->getName());
        return names;
    }
    int stock(const std::string& key) const { return UserData::share()->getItem(key); }
    // Cells whose selection sprite is showing, as (column, row) pairs. The sprite can be null on a
    // cell, hence the check before asking for visibility. A set makes comparisons independent of
    // tile order.
    std::set<std::pair<int, int>> litCells() const {
        std::set<std::pair<int, int>> cells;
        for (MTile* c : level()->tilesInScene)
            if (c->selectSprite && c->selectSprite->isVisible()) cells.emplace(int(c->coord.x), int(c->coord.y));
        return cells;
    }
    // A drag from the slot onto a world point, released there.
    void dragBooster(const std::string& key, const engine::Vec2& to) {
        press(slotPoint(key));
        harness::moveTo(to);
        release(to);
    }
    // An empty node is enough to halt play, because it is found in the running scene by its name.
    void addHaltingPopup() {
        engine::Director::getInstance()->getRunningScene()->addChild(engine::Node::create(), 1,
                                                                      std::string("LayerPause"));
    }

    // Keys passed to the store hook, in order; storeClosed holds the callback from the latest
    // opening.
    std::vector<std::string> storeOpenedFor;
    std::function<void()> storeClosed;
};

TEST_F(BoosterBar, LevelsPassedUnlockSlotsInFileOrder) {
    struct Case {
        int passed;
        std::vector<std::string> slots;
    };
    // The values 4 and 5 sit on either side of the first unlock, so an off-by-one in that
    // threshold shows up here.
    const std::vector<Case> cases = {
        {0, {}},
        {4, {}},
        {5, {"watersplash"}},
        {12, {"watersplash", "colorburst"}},
        {20, {"watersplash", "colorburst", "rainbowjelly"}},
        {40, {"watersplash", "colorburst", "rainbowjelly", "crossblast"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed);
        start(c.passed);
        EXPECT_EQ(slotNames(), c.slots);  // the template is gone
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            engine::Node* node = slot(c.slots[i]);
            const float w = node->getContentSize().width;
            // Slots stand side by side from half a width in: with w = 100 they are at x = 50, 150,
            // 250.
            EXPECT_FLOAT_EQ(node->getPositionX(), w * 0.5f + w * float(i));
        }
    }
}

TEST_F(BoosterBar, BadgesShowTheStockOrAPlus) {
    // Only this booster gets stock, and before start(), so the bar is built with one number badge
    // and one plus badge.
    UserData::share()->setItem("watersplash", 3);
    start(12);
    EXPECT_EQ(badge("watersplash"), "3");
    EXPECT_EQ(badgeFrame("watersplash"), "img_booster_number.png");
    EXPECT_EQ(badge("colorburst"), "+");
    EXPECT_EQ(badgeFrame("colorburst"), "img_booster_plus.png");
    // Twelve levels passed are too few for this booster, so it has no slot at all rather than an
    // empty one.
    EXPECT_EQ(hud()->getNodeItem("crossblast"), nullptr);
}

TEST_F(BoosterBar, AnEmptySlotOpensTheStoreAndRefreshesAfterAPurchase) {
    start(12);
    tap(slotPoint("colorburst"));
    ASSERT_EQ(storeOpenedFor, std::vector<std::string>{"colorburst"});
    EXPECT_FALSE(hud()->dragIcon->isVisible());
    UserData::share()->setItem("colorburst", 5);  // a pack bought in the store
    // Changing the stock leaves the badge alone; running the store's callback is what rewrites its
    // text.
    storeClosed();
    EXPECT_EQ(badge("colorburst"), "5");
    EXPECT_EQ(badgeFrame("colorburst"), "img_booster_plus.png");  // only the bar's building picks it
}

TEST_F(BoosterBar, DraggingATargetedBoosterPreviewsAndAppliesWhereDropped) {
    UserData::share()->setItem("colorburst", 1);
    start(12);
    // A single blue gem at column 3 in the middle of nine rows, which is row 4 counted from the
    // top or the bottom.
    paint({"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrbrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr",
           "rrrrrrrr"});
    const int moves = int(hud()->typeMapValue);
    press(slotPoint("colorburst"));
    EXPECT_TRUE(hud()->dragIcon->isVisible());
    harness::moveTo(cellPoint(3, 4));
    // The eight neighbours of (3, 4); the target cell itself is not lit.
    EXPECT_EQ(litCells(), (std::set<std::pair<int, int>>{{2, 3}, {3, 3}, {4, 3}, {2, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}}));
    // Previewing costs nothing; the booster is spent on release.
    EXPECT_EQ(stock("colorburst"), 1);
    release(cellPoint(3, 4));
    EXPECT_FALSE(hud()->dragIcon->isVisible());
    EXPECT_EQ(stock("colorburst"), 0);
    // Two opposite corners of the lit ring have taken the blue of the drop cell, while (5, 4), two
    // columns away, stays red. No frames run in between, so the recolouring happens within the
    // release itself.
    EXPECT_EQ(cell(2, 3)->getChild<Gem*>()->attrs["name"], "blue");
    EXPECT_EQ(cell(4, 5)->getChild<Gem*>()->attrs["name"], "blue");
    EXPECT_EQ(cell(5, 4)->getChild<Gem*>()->attrs["name"], "red");
    EXPECT_TRUE(litCells().empty());
    EXPECT_EQ(int(hud()->typeMapValue), moves);  // no move taken
    // The last one used: "+" on the number background it was built with.
    EXPECT_EQ(badge("colorburst"), "+");
    EXPECT_EQ(badgeFrame("colorburst"), "img_booster_number.png");
}

TEST_F(BoosterBar, ADropOutsideTheWindowAppliesNothing) {
    UserData::share()->setItem("watersplash", 2);
    start(5);
    const engine::Vec2 aboveTheBoard = cellPoint(3, 8) + engine::Vec2(0, 200);
    dragBooster("watersplash", aboveTheBoard);
    EXPECT_EQ(stock("watersplash"), 2);
    EXPECT_FALSE(hud()->dragIcon->isVisible());
    EXPECT_TRUE(AlgorithmGame::getInstance()->canNextTurn());  // nothing erasing
    // The same gesture on a real cell does spend one, which shows that the drop point made the
    // difference above.
    dragBooster("watersplash", cellPoint(3, 4));
    EXPECT_EQ(stock("watersplash"), 1);
    // Read straight after the release, while the erase is still queued on the cell; letting the
    // board settle first would lose it.
    EXPECT_FALSE(cell(3, 4)->waitingErase.empty());
}

TEST_F(BoosterBar, ADropOnACounterCageAppliesThePreviewedDamageOnce) {
    struct Case {
        const char* key;
        std::vector<std::pair<int, int>> cages;  // the first is the drop cell
        std::vector<int> after;                  // each cage's count once the board settled
    };
    // watersplash: a chain of one (damage 1); crossblast: the bonus 1 on its own cell and on a
    // cage its row reaches.
    const std::vector<Case> cases = {{"watersplash", {{3, 4}}, {4}}, {"crossblast", {{3, 4}, {6, 4}}, {4, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        UserData::share()->setItem(c.key, 1);
        start(40);
        std::vector<Cage*> cages;
        // Cages are added after start(), as each case starts the level anew. The pointers are kept
        // to check identity later.
        for (const auto& [column, row] : c.cages) cages.push_back(cell(column, row)->addChild<Cage*>(std::string("cagecount")));
        // Starting from 5, a final 4 means one hit; damage applied twice would leave 3.
        for (Cage* cage : cages) ASSERT_EQ(cage->getAttr<int>("curentFrame", 0), 5);
        dragBooster(c.key, cellPoint(c.cages[0].first, c.cages[0].second));
        EXPECT_EQ(stock(c.key), 0);
        ASSERT_TRUE(settle());
        // Extra frames after settling give any late second hit time to land before the counts are
        // read.
        runFrames(120);
        for (std::size_t i = 0; i < cages.size(); ++i) {
            SCOPED_TRACE(i);
            // The cage must still be the same child of its cell before its count is read through
            // the stored pointer.
            ASSERT_EQ(cell(c.cages[i].first, c.cages[i].second)->getChild<Cage*>(), cages[i]);
            EXPECT_EQ(cages[i]->getAttr<int>("curentFrame", 0), c.after[i]);
        }
    }
}

TEST_F(BoosterBar, ATapAppliesAnUntargetedBoosterAtOnce) {
    useRecordsWithATapBooster();
    UserData::share()->setItem("plusthreemoves", 2);
    start(10);
    ASSERT_EQ(slotNames(), (std::vector<std::string>{"plusthreemoves", "colorburst"}));
    const float moves = hud()->typeMapValue;
    press(slotPoint("plusthreemoves"));
    // Checked before the release: the three moves arrive on touch-down. The stock of 1 afterwards
    // shows that the release does not apply the booster again.
    EXPECT_EQ(hud()->typeMapValue, moves + 3);
    EXPECT_FALSE(hud()->dragIcon->isVisible());
    release(slotPoint("plusthreemoves"));
    EXPECT_EQ(stock("plusthreemoves"), 1);
    EXPECT_EQ(badge("plusthreemoves"), "1");
}

TEST_F(BoosterBar, SlotsDoNothingWhilePlayIsHaltedOrEveryMissionIsMet) {
    useRecordsWithATapBooster();
    UserData::share()->setItem("plusthreemoves", 2);
    UserData::share()->setItem("colorburst", 2);
    // Both ways of blocking play are tried against both kinds of booster, one by tap and one by
    // drag.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "halted" : "missions met");
        start(10);
        if (variant == 0) addHaltingPopup();
        else AlgorithmGame::getInstance()->missionComplete = true;
        const float moves = hud()->typeMapValue;
        tap(slotPoint("plusthreemoves"));
        dragBooster("colorburst", cellPoint(3, 4));
        EXPECT_EQ(hud()->typeMapValue, moves);
        EXPECT_EQ(stock("plusthreemoves"), 2);
        EXPECT_EQ(stock("colorburst"), 2);
        EXPECT_FALSE(hud()->dragIcon->isVisible());
        // The game object is shared, so the flag is put back for whatever runs next.
        AlgorithmGame::getInstance()->missionComplete = false;
    }
}

TEST_F(BoosterBar, PlayHaltingMidDragHidesThePreviewAndAppliesNothing) {
    UserData::share()->setItem("colorburst", 1);
    start(12);
    press(slotPoint("colorburst"));
    harness::moveTo(cellPoint(3, 4));
    // Makes sure a preview was showing, so that the empty set below means it was hidden.
    ASSERT_FALSE(litCells().empty());
    addHaltingPopup();
    // The next move after the halt is what clears the preview; the release then neither restores
    // it nor spends the booster.
    harness::moveTo(cellPoint(3, 5));
    EXPECT_TRUE(litCells().empty());
    release(cellPoint(3, 5));
    EXPECT_TRUE(litCells().empty());
    EXPECT_FALSE(hud()->dragIcon->isVisible());
    EXPECT_EQ(stock("colorburst"), 1);
}

TEST_F(BoosterBar, TheItemTutorialLetsOnlyItsBoosterAndCellAct) {
    OneStepTutorial* tutorial = nullptr;
    // Installed before start(), because the level asks for its tutorial while starting. The lambda
    // writes to a local by reference, so it may run only during this test.
    MatchScreens::get().createItemTutorial = [&tutorial] {
        tutorial = engine::createAutoreleased<OneStepTutorial>();
        return tutorial;
    };
    UserData::share()->setItem("watersplash", 2);
    UserData::share()->setItem("colorburst", 2);
    start(12);
    ASSERT_NE(tutorial, nullptr);
    tutorial->key = "watersplash";
    tutorial->cell = engine::Vec2(2, 3);
    // Visible from here, so finding it hidden at the end shows that the permitted drop closed it.
    tutorial->setVisible(true);

    // Refused for its key, although the drop cell itself is an ordinary one.
    dragBooster("colorburst", cellPoint(3, 4));
    EXPECT_EQ(stock("colorburst"), 2);
    dragBooster("watersplash", cellPoint(3, 4));  // not the tutorial's cell
    EXPECT_EQ(stock("watersplash"), 2);
    EXPECT_TRUE(tutorial->isVisible());
    dragBooster("watersplash", cellPoint(2, 3));
    EXPECT_EQ(stock("watersplash"), 1);
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_FALSE(cell(2, 3)->waitingErase.empty());
}

TEST_F(BoosterBar, TallScreensWithABannerLiftTheBar) {
    struct Case {
        float width, height;
        bool banner;
        float lift;
    };
    // Height over width is about 1.78 and 2.06 for the lifted screens and 1.33 for the one left in
    // place. The lift is 80 for both tall sizes, so it does not grow with the screen, and without
    // a banner it is zero.
    for (const Case& c : std::vector<Case>{{720, 1280, true, 80},
                                           {1440, 2960, true, 80},
                                           {768, 1024, true, 0},
                                           {720, 1280, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.banner ? " banner" : ""));
        EXPECT_EQ(Hud::bottomBarLift(engine::Size(c.width, c.height), c.banner), c.lift);
    }
}

} // namespace
