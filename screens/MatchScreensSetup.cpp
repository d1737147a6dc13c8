/*
 * Fills the function slots of the shared MatchScreens object with lambdas that build the concrete
 * screens, so code holding only the slots can open them. The open slots create a popup and add it
 * to the running scene, while the create slots return an object that the caller must attach or
 * retain before the autorelease pool drains. No lambda captures anything, so registering again
 * simply overwrites the slots.
 */
#include "screens/MatchScreensSetup.h"

#include "engine/base/Ref.h"
#include "match/MatchScreens.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/LayerEndGame.h"
#include "screens/popups/LayerGameOver.h"
#include "screens/popups/LayerGamePlayOutOfMove.h"
#include "screens/popups/LayerGamePlayOutOfTime.h"
#include "screens/popups/LayerPause.h"
#include "screens/store/LayerStoreItem.h"
#include "screens/tutorial/TutorialGame.h"
#include "screens/tutorial/TutorialUseItem.h"


namespace {

// A non-null result means the popup was created, not that it is visible: without a running scene
// it is never added.
template <typename PopupType>
PopupType* openPopup() {
    PopupType* popup = engine::createAutoreleased<PopupType>();
    if (popup) popup->addToCurrentScene();
    return popup;
}

} // namespace

void registerMatchScreens() {
    MatchScreens& screens = MatchScreens::get();
    screens.openPause = [] { openPopup<LayerPause>(); };
    screens.openOutOfMoves = [] { openPopup<LayerGamePlayOutOfMove>(); };
    screens.openOutOfTime = [] { openPopup<LayerGamePlayOutOfTime>(); };
    screens.openEndGame = [](Hud* hud, Level* level) {
        if (LayerEndGame* won = engine::createAutoreleased<LayerEndGame>()) {
            // Filled while still without a parent, the reverse of openGameOver.
            won->setupUi(hud, level);
            won->addToCurrentScene();
        }
    };
    screens.openGameOver = [](Hud* hud, Level* level) {
        // Added first, then filled, as the lost screen expects.
        if (LayerGameOver* lost = openPopup<LayerGameOver>()) lost->setupUi(hud, level);
    };
    screens.createMissionInfo = [](Level* level) -> engine::Node* {
        LayerMissionInfo* goal = engine::createAutoreleased<LayerMissionInfo>();
        if (goal) goal->setup(level);
        return goal;
    };
    screens.openStoreItem = [](const std::string& key, std::function<void()> onClosed) {
        if (LayerStoreItem* store = engine::createAutoreleased<LayerStoreItem>()) {
            store->setupUI(key);
            store->addToCurrentScene();
            // If creation fails, onClosed is dropped without being called.
            store->callbacks.push_back(std::move(onClosed));
        }
    };
    screens.createMoveTutorial = []() -> MoveTutorial* { return engine::createAutoreleased<TutorialGame>(); };
    screens.createItemTutorial = []() -> ItemTutorial* { return engine::createAutoreleased<TutorialUseItem>(); };
}
