/*
 * Fills the goal popup from a level and carries out its Play and close buttons. init collects the
 * widgets and setup then stores the level, writes the labels, adds the mission icons and builds
 * the booster row with its tutorial. Play and close both send the popup out and schedule the real
 * step with runAfter for the length out() answers, while isBusy turns further taps away.
 * ownsLevel_ says whether the popup still has to release the level, so it must change together
 * with every handover.
 */
#include "screens/goal/LayerMissionInfo.h"

#include "board/Level.h"
#include "engine/ui/LabelWidget.h"
#include "match/AlgorithmGame.h"
#include "match/LayerGamePlay.h"
#include "platform/KvAdsManager.h"
#include "screens/goal/SelectBooster.h"
#include "screens/goal/TutorialBooster.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/LayerBuyLive.h"
#include "screens/store/LayerStoreItem.h"
#include "services/AnalyticsManager.h"
#include "services/DailyEvents.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <algorithm>
#include <cstdio>

const char* const LayerMissionInfo::kLayout = "cos/game_ui/layer_missioninfo.csb";

LayerMissionInfo::~LayerMissionInfo() {
    // Balances the retain in init; a star the layout lacks stayed null.
    for (engine::Node*& star : stars)
        if (star) star->release();
    // A level made for this popup and never handed to a game goes with the popup.
    if (ownsLevel_ && level_) level_->release();
}

bool LayerMissionInfo::init() {
    if (!engine::Node::init()) return false;
    // A missing layout still counts as a successful init: the popup exists with null widgets,
    // which is why later code tests each one before use.
    if (!loadLayout(kLayout, VisibleRect::center())) return true;
    board = widget("board");
    missionNode = widget("board/missionNode");
    boosterNode = widget("board/boosterNode");
    bestText = widget("board/_text_best");
    for (int k = 0; k < 3; ++k) {
        stars[k] = widget("board/_img_star_on_" + std::to_string(k + 1));
        if (!stars[k]) continue;
        stars[k]->setVisible(false);
        // The popup's own reference keeps the pointer valid even if the star leaves the layout;
        // the destructor gives it back.
        stars[k]->retain();
    }
    closeButton = button("board/_btn_close", &LayerMissionInfo::cb_close);
    playButton = button("board/_btn_play", &LayerMissionInfo::cb_play);
    KvAdsManager::getInstance()->loadInterstitial("");
    return true;
}

void LayerMissionInfo::onEnter() {
    Popup::onEnter();  // plays "in", not busy
    // showItemBoost measures the button's place once, so it waits until the "in" clip is over. A
    // key without a button in the row gives null, on which the tutorial hides itself and grants
    // nothing.
    runAfter(popup_parts::clipLength(timeline, "in"), [this] {
        if (tutorial && selectBooster && level_)
            tutorial->showItemBoost(selectBooster->getItemBoosterNode(level_->tutBooster.first));
    });
}

int LayerMissionInfo::starCount() const {
    // The cap protects the callers: loadNumberStars uses this count to index stars, which has
    // three slots.
    return level_ ? std::min(3, UserData::share()->getNumberStar(level_->getAttr<int>("levelMap"))) : 0;
}

void LayerMissionInfo::setup(Level* level, bool owned) {
    // Setting the same level again must not release it, since it is about to be used.
    if (ownsLevel_ && level_ && level_ != level) level_->release();
    level_ = level;
    ownsLevel_ = owned && level;
    // loadInfoLevel and loadBooster use level_ without a test, so a null level has to stop here.
    if (!level_) return;
    const int number = level_->getAttr<int>("levelMap");
    popup_parts::setLabelText(bestText, std::to_string(UserData::share()->getScore(number)));
    for (int k = 0; k < 3; ++k)
        if (stars[k]) stars[k]->setVisible(k < starCount());
    loadInfoLevel();
    loadBooster();
    AnalyticsManager::shared()->missionInfo(number);
}

void LayerMissionInfo::loadInfoLevel() {
    popup_parts::setLabelText(widget("board/levelLabel"), "LEVEL " + level_->getAttr<std::string>("levelMap"));
    popup_parts::setLabelText(bestText, std::to_string(UserData::share()->getScore(level_->getAttr<int>("levelMap"))));
    loadTypeMap();
    loadNumberStars();
    // A kind without a branch here gets no icon, and neither does a "gemconnect" value that is not
    // a vector.
    for (const auto& [key, value] : level_->missions) {
        if (key == "block")
            loadMissionBlock(value.asString());
        else if (key == "item")
            loadMissionItem(value.asInt());
        else if (key == "slime")
            loadMissionSlime();
        else if (key == "cage")
            loadMissionCage(value.asString());
        else if (key == "gemconnect" && value.getType() == engine::Value::Type::VECTOR)
            loadMissionGemConnect(value.asValueVector());
        else if (key == "score")
            loadMissionTarget(value.asInt());
    }
    // The icons stand side by side, centred on missionNode.
    if (!missionNode) return;
    const auto& icons = missionNode->getChildren();
    const float spacing = 130.0f;
    // Two icons land at -65 and 65, three at -130, 0 and 130. With no icons the body never runs,
    // so the unsigned size() - 1 is not evaluated for 0.
    for (std::size_t i = 0; i < icons.size(); ++i)
        icons[i]->setPosition((static_cast<float>(i) - (icons.size() - 1) / 2.0f) * spacing, 0);
}

std::string LayerMissionInfo::missionText(const std::string& mode, int limit) {
    const char* format = mode == "moves" ? "in %d moves, get" : mode == "time" ? "in %d seconds, get" : nullptr;
    if (!format) return "";
    // Long enough for either format with the longest int, and snprintf would cut rather than
    // overrun. "moves" with 25 gives "in 25 moves, get".
    char text[64];
    std::snprintf(text, sizeof text, format, limit);
    return text;
}

void LayerMissionInfo::loadTypeMap() {
    popup_parts::setLabelText(widget("board/_text_mission"), missionText(level_->typeMap.first, level_->typeMap.second));
}

void LayerMissionInfo::loadNumberStars() {
    // All stars go dark first, so a refill for a level with fewer stars leaves none lit from
    // before.
    for (engine::Node* star : stars)
        if (star) star->setVisible(false);
    for (int k = 0; k < starCount(); ++k)
        if (stars[k]) stars[k]->setVisible(true);
}

void LayerMissionInfo::loadBooster() {
    selectBooster = engine::createAutoreleased<SelectBooster>();
    // Without its place in the layout the row still belongs to the popup.
    if (selectBooster) (boosterNode ? boosterNode : static_cast<engine::Node*>(this))->addChild(selectBooster);
    if (selectBooster) {
        // This is a copy: callbacks the popup gains after setup do not reach the row. in() is
        // added behind them so that the popup can return after the store.
        selectBooster->callbacks = callbacks;
        selectBooster->callbacks.push_back([this] { in(); });
        selectBooster->parentOut = [this] { return out(); };
    }
    tutorial = engine::createAutoreleased<TutorialBooster>();
    if (!tutorial) return;
    tutorial->setVisible(false);
    tutorial->setup();
    tutorial->itemKey = level_->tutBooster.first;
    tutorial->message = level_->tutBooster.second;
    addChild(tutorial, 10);
    // The two work on each other: marking a booster moves the tutorial to its play step, and the
    // tutorial refreshes the row's stock label after its gift.
    if (selectBooster) selectBooster->tutorial = tutorial;
    tutorial->selectBooster = selectBooster;
    tutorial->playButton = playButton;
}

void LayerMissionInfo::cb_play(engine::Ref* sender, TouchEventType type) {
    // Runs before the type test because the feedback needs the other touch phases too, not just
    // the release.
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlayMusicF("music_ingame", true);
    Sound::share()->PlaySoundEffect("button_click");
    if (isBusy() || !level_) return;
    // While the tutorial shows, Play waits for its second step, which starts when the booster is
    // marked.
    if (tutorial && tutorial->isVisible() && !tutorial->atPlayStep) return;
    if (tutorial) tutorial->setVisible(false);
    const float length = out();
    DailyEvents* lives = DailyEvents::share();
    if (lives->getCurrentLife() > 0 || lives->getBonusLifeMax() > 9) {
        // Play is switched off on this path only. After the lives popup in() brings this popup
        // back, and the button has to answer again.
        if (playButton) playButton->setTouchEnabled(false);
        runAfter(length, [this] { startLevel(); });
    } else {
        runAfter(length, [this] { openLivesPopup(); });
    }
}

void LayerMissionInfo::startLevel() {
    // A copy, because the row can go away with the popup while the steps below still need the
    // list.
    const std::vector<std::string> chosen = selectBooster ? selectBooster->chosenItems : std::vector<std::string>();
    // With a game already present its board is kept: the boosters are applied to it and the popup
    // closes, without a call to newGame.
    if (LayerGamePlay::have()) {
        applyChosenBoosters(chosen);
        close();
        return;
    }
    LayerGamePlay* game = engine::createAutoreleased<LayerGamePlay>();
    if (!game) return;
    game->replaceScene(false);
    Level* level = level_;
    // Cleared before newGame, so the popup's destructor cannot release a level the board is using.
    ownsLevel_ = false;  // the game's board layer owns it from here on
    game->newGame(level, false);
    applyChosenBoosters(chosen);
}

void LayerMissionInfo::applyChosenBoosters(const std::vector<std::string>& keys) {
    // In the order marked, with no target cell (a booster that needs one is not spent).
    for (const std::string& key : keys)
        AlgorithmGame::getInstance()->matchItem(LayerStoreItem::getDataItemByKey(key), engine::Vec2(-1, -1));
}

void LayerMissionInfo::openLivesPopup() {
    LayerBuyLive* lives = engine::createAutoreleased<LayerBuyLive>();
    if (!lives) return;
    for (const auto& callback : callbacks) lives->callbacks.push_back(callback);
    // cb_play has already sent this popup out, so the lives popup is given the way to bring it
    // back.
    lives->callbacks.push_back([this] { in(); });
    addChild(lives, 10, std::string("LayerBuyLive"));
}

void LayerMissionInfo::cb_close(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    if (tutorial && tutorial->isVisible()) return;
    // Play's step may be on its way: a close now could free the level the game takes.
    if (isBusy()) return;
    if (closeButton) closeButton->setEnabled(false);
    runAfter(out(), [this] {
        if (LayerGamePlay::have()) {
            LayerSelectLevel::openPage(UserData::share()->getMapIndex());
            return;
        }
        // The pointer and the flag are reset along with the release; otherwise the destructor
        // would release the level a second time.
        if (ownsLevel_ && level_) level_->release();
        level_ = nullptr;
        ownsLevel_ = false;
        close();
    });
}
