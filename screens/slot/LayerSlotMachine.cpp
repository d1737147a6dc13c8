/*
 * Runs the paid spin from tap to reward. init fills the shared reel machine and places it in the
 * layout; spinCallback takes the price, starts the reels and queues one action sequence that stops
 * them, ends the sound and calls rewardEffect. spinning_ is the lock for the whole time: it blocks
 * further spins and closing until winSpin has paid. The result travels through the machine's
 * winIndex, which is read for both the payout and the picture.
 */
#include "screens/slot/LayerSlotMachine.h"

#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/slot/KVSlotMachine.h"
#include "screens/slot/SlotRules.h"
#include "services/DailyEvents.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const LayerSlotMachine::kLayout = "cos/addonUI/layer_slotmachine.csb";
const char* const LayerSlotMachine::kResultLayout = "cos/addonUI/slotmachine_win.csb";

namespace {
constexpr int kLayoutTag = 1001;
constexpr int kSpinSoundTag = 7301;
const char* const kResultName = "slotWin";
} // namespace

// Searches the whole layout tree by bare name, so callers need no path. The fallback may still
// return null, which is why users of the result check it.
engine::Node* LayerSlotMachine::findAnywhere(const std::string& name) const {
    engine::Node* root = layoutNode();
    engine::Node* found = root ? root->findChildRecursive(name) : nullptr;
    // Not there: the usual lookup logs it once.
    return found ? found : widget(name);
}

bool LayerSlotMachine::init() {
    if (!Layer::init()) return false;
    setPlayInOnEnter(false);  // no "in" or "out" clips
    if (engine::Node* layout = loadLayout(kLayout, VisibleRect::center(), 1)) layout->setTag(kLayoutTag);

    btnSpin_ = dynamic_cast<engine::ui::Widget*>(findAnywhere("btnSpin"));
    btnBack_ = dynamic_cast<engine::ui::Widget*>(findAnywhere("btnBack"));
    if (btnSpin_) btnSpin_->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { spinCallback(s, t); });
    if (btnBack_) btnBack_->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { backCallback(s, t); });
    if (layoutNode())
        if (auto* backdrop = dynamic_cast<engine::ui::Widget*>(layoutNode()->getChildByName("bgBlack")))
            backdrop->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { backCallback(s, t); });

    if (btnSpin_) spinValue_ = popup_parts::findAs<engine::ui::Text>(btnSpin_, "spinValue", kLayout);
    if (spinValue_) spinValue_->setString(slot_rules::priceText(DailyEvents::share()->getDailySpin()));

    KVSlotMachine* machine = KVSlotMachine::getInstance();
    // The size is used when reels are created, so it must be set before initMachine; symbols can
    // only be added afterwards, because initMachine starts with empty reels.
    machine->setSlotSize(engine::Size(150, 360));
    machine->initMachine();
    for (int i = 1; i <= slot_rules::kSymbolCount; ++i) machine->addItem("sm_item" + std::to_string(i) + ".png");
    for (int reel = 1; reel <= 3; ++reel)
        if (engine::Node* marker = widget("machineNode/slot" + std::to_string(reel)))
            machine->setSlotPosition(reel, marker->getPosition() - engine::Vec2(75, 180));
    machine->addToLayer(widget("machineNode/layer"));

    labelCoin_ = dynamic_cast<engine::ui::Text*>(findAnywhere("labelCoin"));
    showCoins();
    return true;
}

void LayerSlotMachine::showCoins() {
    if (labelCoin_) labelCoin_->setString(std::to_string(UserData::share()->getCoin()));
}

void LayerSlotMachine::setButtonsEnabled(bool enabled) {
    if (btnSpin_) btnSpin_->setEnabled(enabled);
    if (btnBack_) btnBack_->setEnabled(enabled);
}

void LayerSlotMachine::spinCallback(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || spinning_) return;
    DailyEvents* daily = DailyEvents::share();
    UserData* user = UserData::share();
    // Read at every tap: a new day makes the next spin free whatever the label shows.
    const int spinsToday = daily->getDailySpin();
    // The price is fixed before the counter goes up: with two spins used it is 20. A player with
    // fewer coins leaves here with nothing changed.
    const int price = slot_rules::spinPrice(spinsToday);
    if (user->getCoin() < price) return;

    user->setCoin(user->getCoin() - price);
    showCoins();
    // Set after the coins are taken and before the callbacks, so the opener sees the reduced
    // balance and a running spin.
    spinning_ = true;
    runCallbacks();
    setButtonsEnabled(false);

    KVSlotMachine* machine = KVSlotMachine::getInstance();
    machine->start();
    // Plays the tick every 0.1 s without end; the tag is the only handle by which the sequence
    // below stops it.
    engine::Action* sound = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([] { Sound::share()->PlaySoundEffect("sounds_spin"); }), nullptr));
    sound->setTag(kSpinSoundTag);
    runAction(sound);
    // Counted from the tap: the result is drawn at 2.0 s, the reels may land from 2.8, 4.0 and 5.5
    // s, the ticking ends at 5.8 s and the reward comes at 6.5 s. A change to the delays in
    // KVSlotMachine::stop has to be matched here.
    runAction(engine::Sequence::create(engine::DelayTime::create(2.0f),
                                       engine::CallFunc::create([machine] { machine->stop(); }),
                                       engine::DelayTime::create(3.8f),
                                       engine::CallFunc::create([this] { stopActionByTag(kSpinSoundTag); }),
                                       engine::DelayTime::create(0.7f),
                                       engine::CallFunc::create([this] { rewardEffect(); }), nullptr));

    daily->setDailySpin(spinsToday + 1);
    // The next price, the same as spinPrice for the raised counter: after the free spin the label
    // shows 10.
    if (spinValue_) spinValue_->setString(std::to_string(price + 10));
    Sound::share()->PlaySoundEffect("button_click");
}

// The backdrop is not disabled with the buttons: a close while the reels spin would keep
// the coins and pay nothing, so no close is taken until the spin has paid out.
void LayerSlotMachine::backCallback(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || spinning_) return;
    Sound::share()->PlaySoundEffect("button_click");
    // Keeps this layer alive until the method returns, even if close drops the last other
    // reference.
    retain();
    close();
    release();
}

void LayerSlotMachine::rewardEffect() {
    Sound::share()->PlaySoundEffect("sfx/sounds_spin_win.mp3");
    // Pays before the popup is built, so a result layout that fails to load costs the player only
    // the picture. From here on a new spin or a close is accepted while the result is still
    // showing.
    winSpin();

    engine::Node* result = getChildByName(kResultName);
    if (!result) {
        result = popup_parts::takeLayout(kResultLayout);
        if (!result) return;
        const engine::Rect visible = VisibleRect::getVisibleRect();
        result->setPosition(visible.origin + engine::Vec2(visible.size.width / 2, visible.size.height / 2));
        addChild(result, 1, std::string(kResultName));
    }
    engine::Timeline* clips = popup_parts::timelineOf(result);
    if (clips) clips->gotoFrameAndPlay(0, 30, false);
    // Still the result just paid, since only the machine's next start resets it to -1.
    const int winIndex = KVSlotMachine::getInstance()->winIndex;
    if (auto* item = popup_parts::findAs<engine::ui::ImageView>(result, "Node_1/item", kResultLayout))
        item->loadTexture(slot_rules::resultFrame(winIndex), engine::ui::TextureResType::PLIST);
    if (engine::Node* glow = popup_parts::find(result, "Node_1/glow", kResultLayout))
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 360)));
    // The popup stays for 2 s, plays its frames 30 to 60 and is removed half a second later, 2.5 s
    // in all. The actions run on the popup itself, so they do not depend on this layer's own
    // action list.
    result->runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::CallFunc::create([clips] {
            if (clips) clips->gotoFrameAndPlay(30, 60, false);
        }),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([result] { result->removeFromParentAndCleanup(true); }),
        nullptr));
}

void LayerSlotMachine::winSpin() {
    UserData* user = UserData::share();
    // Three equal symbols do not always pay more than a miss: index 7 pays 80, a miss (-1) pays 10
    // and index 0 pays nothing. A spin that cost 20 and missed therefore ends 10 coins down.
    user->setCoin(user->getCoin() + slot_rules::payout(KVSlotMachine::getInstance()->winIndex));
    showCoins();
    // Cleared before the callbacks, so an opener that asks spinning() already gets false together
    // with the new balance.
    spinning_ = false;
    runCallbacks();
    setButtonsEnabled(true);
}
