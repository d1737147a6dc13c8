/*
 * Leads the player through two steps using a dark overlay with one hole: first on a booster
 * button, then on Play. The owner fills in itemKey, message, selectBooster and playButton before
 * showItemBoost runs. That method makes the hole and tags it; showPlayButton, called by the row
 * when a booster is marked, finds it by the tag and slides it over. atPlayStep tells the row and
 * Play which step is current.
 */
#include "screens/goal/TutorialBooster.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/goal/SelectBooster.h"
#include "screens/tutorial/TutorialOverlay.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const TutorialBooster::kLayout = tutorial_overlay::kMessageLayout;

bool TutorialBooster::init() {
    if (!engine::Node::init()) return false;
    const tutorial_overlay::Parts parts = tutorial_overlay::build(this);
    clipper = parts.clipper;
    stencil = parts.stencil;
    hand = parts.hand;
    tutLayout = parts.tutLayout;
    messageText = parts.messageText;
    return true;
}

void TutorialBooster::setup() {
    atPlayStep = false;
    tutorial_overlay::setDarkOverlay(clipper, engine::Size(VisibleRect::getVisibleWidth(), VisibleRect::getVisibleHeight()));
}

void TutorialBooster::pointHandAt(const engine::Vec2& p) {
    if (!hand) return;
    // The hand is used in both steps, so the bob from the first has to stop before it is moved and
    // a new one starts.
    hand->stopAllActions();
    hand->setPosition(p + engine::Vec2(0, 30));
    hand->setVisible(true);
    hand->setRotation(0);
    hand->runAction(tutorial_overlay::handBob());
}

void TutorialBooster::showItemBoost(engine::Node* boosterButton) {
    if (!boosterButton) {
        setVisible(false);
        return;
    }
    UserData* data = UserData::share();
    // The gift makes sure the booster can be marked: a stock of 0 becomes 1, whereas at 0 the tap
    // would open the store.
    data->setItem(itemKey, data->getItem(itemKey) + 1);
    if (selectBooster) selectBooster->updateUIItem(itemKey);
    setVisible(true);
    // Old holes go first, so the last child tagged below is the only one.
    if (stencil) stencil->removeAllChildrenWithCleanup(true);
    tutorial_overlay::fadeDarkIn(clipper);
    const engine::Vec2 p = tutorial_overlay::placeIn(this, boosterButton);
    tutorial_overlay::addHole(stencil, p, boosterButton->getContentSize());
    // The one hole, found again by the play step.
    if (stencil && !stencil->getChildren().empty()) stencil->getChildren().back()->setTag(kHoleTag);
    if (tutLayout) {
        tutLayout->setPosition(engine::Vec2(VisibleRect::bottom().x, p.y + 300));
        tutLayout->setVisible(true);
    }
    if (messageText) messageText->setString(message);
    pointHandAt(p);
}

void TutorialBooster::showPlayButton() {
    if (!playButton) {
        setVisible(false);
        return;
    }
    engine::Node* hole = stencil ? stencil->getChildByTag(kHoleTag) : nullptr;
    // No hole means showItemBoost has not set up its step, so the overlay stays as it is.
    if (!hole) return;
    atPlayStep = true;
    setVisible(true);
    const engine::Vec2 p = tutorial_overlay::placeIn(this, playButton);
    const engine::Size s = playButton->getContentSize();
    // The button's size serves as the scale, so a 200 by 80 button gives 200 and 80; this relies
    // on a hole one unit in size at scale 1.
    hole->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2f, s.width, s.height),
                                          engine::MoveTo::create(0.2f, p), nullptr));
    pointHandAt(p);
}
