// Offscreen screenshots of the slot machine and of a move-tutorial step, drawn with the
// game's own layouts and art: the machine draws its three reels with their middle symbols,
// the spin button with its price, the coins and the back button, and after a spin the
// result's picture; level 1's first step darkens the board except its four path cells and
// draws the hand and the message. Not pixel-exact images.
#include "tests/desktop/GameScreenshotFixture.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Random.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Text.h"
#include "match/AlgorithmConnect.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "screens/slot/KVSlot.h"
#include "screens/slot/KVSlotMachine.h"
#include "screens/slot/LayerSlotMachine.h"
#include "screens/tutorial/TutorialGame.h"
#include "services/TextManager.h"
#include "services/UserData.h"

#include <string>

class SlotAndTutorialScreenshotTest : public GameScreenshotTest {
protected:
    void SetUp() override {
        GameScreenshotTest::SetUp();
        if (HasFatalFailure()) return;
        TextManager::getInstance()->initWithFile("data/text.json");
    }
    void TearDown() override {
        engine::random::setCRandSource(nullptr);
        AlgorithmConnect::getInstance()->unSelectAllTiles();
        GameScreenshotTest::TearDown();
    }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        engine::Node* node = root ? root->findChildRecursive(name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
};

TEST_F(SlotAndTutorialScreenshotTest, TheSlotMachineDrawsItsReelsButtonsCoinsAndResult) {
    UserData::share()->setCoin(120);
    auto* slot = engine::createAutoreleased<LayerSlotMachine>();
    ASSERT_NE(slot, nullptr);
    slot->addToCurrentScene();
    runFrames(2);
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "slot_machine.png"));

    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find(slot, "spinValue"))->getString(), "FREE");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(find(slot, "labelCoin"))->getString(), "120");
    for (const char* name : {"btnSpin", "spinValue", "labelCoin", "btnBack"}) expectDrawn(find(slot, name), name);
    KVSlotMachine* machine = KVSlotMachine::getInstance();
    for (int reel = 1; reel <= 3; ++reel) {
        KVSlot* r = machine->reel(reel);
        expectDrawn(r->container, "reel " + std::to_string(reel));
        // At rest the ring shows item 1 in the middle of the window.
        EXPECT_EQ(r->items[1]->getPositionY(), 180);
        expectDrawn(r->items[1], "middle symbol of reel " + std::to_string(reel));
    }
    // The reels stand side by side inside the visible area.
    EXPECT_LT(machine->reel(1)->container->getWorldPosition().x, machine->reel(2)->container->getWorldPosition().x);
    EXPECT_LT(machine->reel(2)->container->getWorldPosition().x, machine->reel(3)->container->getWorldPosition().x);

    // A forced win of "sm_item11.png" (every draw 0 but the first symbol's, 10).
    int draws = 0;
    engine::random::setCRandSource([&draws] { return ++draws == 8 ? 10 : 0; });
    tap(screen_shots::worldBox(find(slot, "btnSpin")).origin + engine::Vec2(20, 20));
    ASSERT_TRUE(slot->spinning());
    runSeconds(7.0f);
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "slot_machine_win.png"));
    EXPECT_EQ(machine->winIndex, 10);
    EXPECT_EQ(UserData::share()->getCoin(), 270);
    engine::Node* result = slot->getChildByName("slotWin");
    ASSERT_NE(result, nullptr);
    expectDrawn(result->getChildByPath("Node_1/item"), "the result's picture");
}

TEST_F(SlotAndTutorialScreenshotTest, AMoveTutorialStepLightsItsPathAndDrawsHandAndMessage) {
    auto* game = engine::createAutoreleased<LayerGamePlay>();
    game->replaceScene(false);
    game->newGame(Level::create(1), false);
    auto* tutorial = dynamic_cast<TutorialGame*>(game->mainGame->tutorialGame);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(runUntil([tutorial] { return tutorial->isVisible(); }, 120));
    runSeconds(0.5f);  // the overlay's fade-in
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "tutorial_step.png"));

    engine::Node* tiles = game->mainGame->tileLayer;
    auto cellBox = [tiles](int column, int row) {
        const engine::Vec2 centre = tiles->convertToWorldSpace(Level::pointForCoord(column, row, {0.5f, 0.5f}));
        const engine::Size cell = MTile::_tileSize;
        return engine::Rect(centre.x - cell.width * 0.4f, centre.y - cell.height * 0.4f, cell.width * 0.8f,
                            cell.height * 0.8f);
    };
    // Hiding the overlay changes nothing on the path's cells, and darkens the others.
    const tutorial_overlay::Parts& parts = tutorial->parts();
    auto changedBy = [this, &parts](const engine::Rect& box) {
        host->renderFrame();
        const auto shown = screen_shots::sample(*host, box);
        parts.clipper->setVisible(false);
        host->renderFrame();
        const auto hidden = screen_shots::sample(*host, box);
        parts.clipper->setVisible(true);
        int changed = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            changed += std::abs(int(shown[i].r) - hidden[i].r) + std::abs(int(shown[i].g) - hidden[i].g) +
                           std::abs(int(shown[i].b) - hidden[i].b) > 24;
        return changed;
    };
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(changedBy(cellBox(column, 3)), 0) << "path cell " << column << " is lit";
    EXPECT_GE(changedBy(cellBox(0, 0)), 40) << "a cell off the path is darkened";
    EXPECT_GE(changedBy(cellBox(5, 5)), 40);

    expectDrawn(parts.hand, "the hand");
    expectDrawn(parts.tutLayout->getChildByPath("mainNode/bg"), "the message panel");
    EXPECT_GE(screen_shots::pointsDrawnBy(*host, parts.messageText), 2) << "the message's letters";
    EXPECT_EQ(parts.messageText->getString(), "Drag across three or more\ngems of one colour");
}
