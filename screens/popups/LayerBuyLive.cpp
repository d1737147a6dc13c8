/*
 * Sells lives and a higher maximum for coins, and gives one life for a watched video. init() binds
 * the three rows and gives their labels a placeholder text with colours; from onEnter() on,
 * updateUI() rewrites the first two labels once a second from DailyEvents. The two coin purchases
 * share one path: check the limit, check the coins, change both values, then finish in
 * purchased(). The video's outcome comes back later through videoWatched().
 */
#include "screens/popups/LayerBuyLive.h"

#include "engine/render/Label.h"
#include "engine/ui/LabelWidget.h"
#include "platform/KvAdsManager.h"
#include "services/DailyEvents.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

#include <cstddef>

namespace {

const char* const kSecondStep = "buyLiveRefresh";

// A label of the lives popup's row, the place the layout's rows keep it.
std::string rowPath(int row, const char* child) { return "mainNode/node_" + std::to_string(row) + "/" + child; }

} // namespace

// formatText() finds the numbers by the two slashes of this text, so a change of wording must keep
// them. Example: (3, 5, 3, 6) gives "from  3/5  to  3/6".
std::string LayerBuyLive::rowText(int livesBefore, int maxBefore, int livesAfter, int maxAfter) {
    // The label format written out with its numbers (no printf on a format from data).
    return "from  " + std::to_string(livesBefore) + "/" + std::to_string(maxBefore) + "  to  " +
           std::to_string(livesAfter) + "/" + std::to_string(maxAfter);
}

bool LayerBuyLive::init() {
    if (!Node::init()) return false;
    setPlayInOnEnter(false);  // onEnter plays "in" with the first refresh
    loadLayoutDirect(kLayout, VisibleRect::center());
    button("mainNode/_btn_close", &LayerBuyLive::cb_close);
    void (LayerBuyLive::*handlers[3])(engine::Ref*, TouchEventType) = {&LayerBuyLive::cb_buy1, &LayerBuyLive::cb_buy2,
                                                                       &LayerBuyLive::cb_buy3};
    // Rows count from 1 in the layout's node names and from 0 in the arrays. A part that is not
    // found stays null here, so later uses test for null.
    for (int row = 1; row <= 3; ++row) {
        buttons_[row - 1] = button(rowPath(row, "btnBuy"), handlers[row - 1]);
        labels_[row - 1] = widgetAs<engine::ui::LabelWidget>(rowPath(row, "text_from_to"));
    }
    for (engine::ui::LabelWidget* label : labels_) formatText(label);
    // Asking also starts loading a video; the button stays off while the popup is open.
    if (!KvAdsManager::getInstance()->isRewardAdReady() && buttons_[2]) buttons_[2]->setEnabled(false);
    return true;
}

void LayerBuyLive::onEnter() {
    Popup::onEnter();
    in();
    // Fills in the real numbers at once, so the placeholder from formatText() does not wait for
    // the first one-second tick.
    updateUI(0);
    schedule([this](float dt) { updateUI(dt); }, 1.0f, kSecondStep);
}

void LayerBuyLive::formatText(engine::ui::LabelWidget* label) {
    if (!label) return;
    engine::Label* letters = label->getVirtualRenderer();
    if (!letters) return;
    letters->setTextColor(engine::Rgba(139, 78, 0, 255));
    // The placeholder gives the letters their positions: in "from  1/1  to  1/1" the slashes are
    // at 7 and 16, so 5 to 8 turn red and 15 to 17 green.
    label->setString(rowText(1, 1, 1, 1));
    const std::string& text = label->getString();
    const std::size_t first = text.find('/');
    if (first == std::string::npos) return;
    for (int i = static_cast<int>(first) - 2; i <= static_cast<int>(first) + 1; ++i)
        letters->setLetterColor(i, engine::Rgb(255, 0, 0));  // a space has no letter: skipped
    // The search restarts two places after the first slash, past the digit that follows it, and so
    // finds the slash of the second pair.
    const std::size_t second = text.find('/', first + 2);
    if (second == std::string::npos) return;
    for (int i = static_cast<int>(second) - 1; i <= static_cast<int>(second) + 1; ++i)
        letters->setLetterColor(i, engine::Rgb(0, 106, 0));
}

void LayerBuyLive::updateUI(float) {
    DailyEvents* daily = DailyEvents::share();
    const int lives = daily->getCurrentLife();
    const int max = daily->getBonusLifeMax();
    // At the limit the label shows no further step. Below it, 3 lives of 5 read "from  3/5  to
    // 3/6" in the first row and "from  3/5  to  5/5" in the second.
    const int nextMax = max == Utils::getMaxLifeRemoveLife() ? max : max + 1;
    if (labels_[0]) labels_[0]->setString(rowText(lives, max, lives, nextMax));
    if (labels_[1]) labels_[1]->setString(rowText(lives, max, max, max));
}

// Callers change coins and lives first: the save, the opener's callbacks and the labels here all
// work from the new values.
void LayerBuyLive::purchased() {
    Sound::share()->PlaySoundEffect("sfx/sound_buycomplete.mp3");
    UserData::share()->save();
    runCallbacks();
    updateUI(0);
}

void LayerBuyLive::cb_buy1(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    DailyEvents* daily = DailyEvents::share();
    UserData* user = UserData::share();
    const int max = daily->getBonusLifeMax();
    // The limit is tested before the coins, so a player who already has unlimited lives gets the
    // message and pays nothing.
    if (max >= Utils::getMaxLifeRemoveLife()) {
        Utils::showToast("Your life is unlimited now");
        return;
    }
    const int coins = user->getCoin();
    // Exactly 1000 coins are enough and leave 0; with 999 only the click sounds and nothing
    // changes.
    if (coins < kMaxPrice) {
        Sound::share()->PlaySoundEffect("sfx/button_click.mp3");
        return;
    }
    daily->setBonusLifeMax(max + 1);
    user->setCoin(coins - kMaxPrice);
    purchased();
}

void LayerBuyLive::cb_buy2(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    DailyEvents* daily = DailyEvents::share();
    UserData* user = UserData::share();
    const int max = daily->getBonusLifeMax();
    // A refill with no life missing is refused before any coins are taken. Otherwise the price is
    // the same however many lives are missing.
    if (daily->getCurrentLife() >= max) {
        Utils::showToast("Your life is max");
        return;
    }
    const int coins = user->getCoin();
    if (coins < kRefillPrice) {
        Sound::share()->PlaySoundEffect("sfx/button_click.mp3");
        return;
    }
    daily->setCurrentLife(max);
    user->setCoin(coins - kRefillPrice);
    purchased();
}

void LayerBuyLive::cb_buy3(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    KvAdsManager* ads = KvAdsManager::getInstance();
    // Asked again at the press, because the enabled state set in init() only tells whether a video
    // was ready when the popup was built.
    if (!ads->isRewardAdReady()) return;
    showRewardAdFor<LayerBuyLive>(
        this, [](LayerBuyLive* popup, bool completed) { popup->videoWatched(completed); });
}

void LayerBuyLive::videoWatched(bool completed) {
    if (!completed) {
        Utils::showToast("Sorry... You closed video soon!");
        return;
    }
    DailyEvents* daily = DailyEvents::share();
    // Lives are read after the video, so a change during it counts: 4 of 5 becomes 5, while 5 of 5
    // stays and nothing is saved.
    const int lives = daily->getCurrentLife();
    if (lives < daily->getBonusLifeMax()) {
        Utils::showToast("You received +1 life");
        daily->setCurrentLife(lives + 1);
        UserData::share()->save();
    } else {
        Utils::showToast("Your life is max");
    }
    updateUI(0);
}

void LayerBuyLive::cb_close(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    // The opener's callbacks run on closing even when nothing was bought.
    leave(sender, PressedButton::Disable, [this] { runThenClose([this] { runCallbacks(); }); });
}
