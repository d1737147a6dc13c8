// The HUD's top bar, score counter, stars, limit and pause button.
#include "match/Hud.h"

#include "board/Factory.h"
#include "board/Level.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "match/AlgorithmGame.h"
#include "match/MatchScreens.h"
#include "services/Kit.h"
#include "services/Sound.h"
#include "services/TextForms.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <algorithm>

// Shows score, stars, limit and missions from values pushed in by other code, so it holds two
// scores: the target in valueAttrs and displayedScore, which chases it. setValueAttr stores the
// target, and updateUI moves the shown score toward it and redraws label, bar and stars from that
// shown value. updateTypeMap spends the limit and writes typeValue, whose text updateTextUI copies
// to typeValueT. create builds the nodes, setLevel then attaches the level and adds the mission
// counters, and reset and setUpUI read that level, so they belong after it.
Hud* Hud::create() { return engine::createAutoreleased<Hud>(); }

bool Hud::init() {
    if (!Node::init()) return false;
    addUITop();
    addUIBottom();
    dragIcon = engine::Sprite::create();
    addChild(dragIcon, 100);
    dragIcon->setPosition(200, 200);
    dragIcon->setVisible(false);
    schedule([this](float dt) { updateUI(dt); }, "Hud::updateUI");
    return true;
}

void Hud::addUITop() {
    engine::Node* topBar = engine::LayoutLoader::createNode(kTopBarLayout);
    topBar->setPosition(VisibleRect::top());
    addChild(topBar, 1, std::string("layer_gameplay_topbar"));
    engine::Node* main = topBar->getChildByName("mainNode");
    // Answers null when the layout has no mainNode or no such child, and the casts below turn a
    // wrong type into null too. That is why later code tests these pointers before using them.
    auto find = [main](const char* name) { return main ? main->getChildByName(name) : nullptr; };
    auto* scoreText = dynamic_cast<engine::ui::Text*>(find("_text_score"));
    typeMapTitle = dynamic_cast<engine::ui::ImageView*>(find("typeMapTitle"));
    typeValue = dynamic_cast<engine::ui::TextBMFont*>(find("typeValue"));
    typeValueT = dynamic_cast<engine::ui::Text*>(find("typeValueT"));
    typeMapTitleT = dynamic_cast<engine::ui::Text*>(find("typeMapTitleT"));
    btnMenu = dynamic_cast<engine::ui::Button*>(find("_btn_menu"));
    starsNode = find("stars_node");
    missionNode = find("missionNode");
    pbarScore = dynamic_cast<engine::ui::LoadingBar*>(find("_pbar_score"));
    if (btnMenu)
        btnMenu->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::TouchEventType type) { cb_pause(sender, type); });
    if (scoreText) {
        labels["score"] = scoreText;
        scoreText->setString("0");
    }
    for (int i = 0; i < kStarCount; ++i) {
        engine::Node* star = Factory::getNodeCSB(kStarLayout, true);
        // A star that fails to load is skipped, so starNodes can be shorter than kStarCount; loops
        // over it must use its real size.
        if (!star) continue;
        // Detached without cleanup, because playStarClip later looks up the star's timeline among
        // its actions.
        if (star->getParent()) star->removeFromParentAndCleanup(false);
        if (starsNode) starsNode->addChild(star);
        starNodes.pushBack(star);
    }
    lastLimitText.clear();
    schedule([this](float dt) { updateTextUI(dt); }, 0.1f, "Hud::updateTextUI");
}

std::vector<int> Hud::starThresholds() const {
    if (!level || level->stars.empty()) return {};
    std::vector<int> stars(level->stars.begin(), level->stars.begin() + std::min<std::size_t>(level->stars.size(), kStarCount));
    // The last threshold is the divisor for the star positions and the bar percentage, so a value
    // of zero or less gives no thresholds at all.
    if (stars.back() <= 0) return {};
    return stars;
}

void Hud::setLevel(Level* newLevel) {
    level = newLevel;
    if (btnMenu && getLevelMap() == 1 && UserData::share()->getScore(1) == 0) btnMenu->setVisible(false);
    const std::vector<int> stars = starThresholds();
    const float width = pbarScore ? pbarScore->getContentSize().width : 0;
    // Places each star in proportion to the last threshold: with 1000, 2000 and 4000 on a bar 400
    // wide, the stars stand at 100, 200 and 400.
    for (std::size_t i = 0; i < stars.size() && i < starNodes.size(); ++i)
        starNodes[i]->setPositionX(width * float(stars[i]) / float(stars.back()));
    missions = level ? level->missions : engine::ValueMap();
    for (const auto& [key, value] : missions) {
        const std::string path = missionLayoutFor(key, value);
        if (path.empty()) continue;
        engine::Node* counter = Factory::getNodeCSB(path, true);
        if (!counter) continue;
        if (counter->getParent()) counter->removeFromParentAndCleanup(false);
        if (missionNode) missionNode->addChild(counter);
        if (engine::Node* complete = counter->getChildByName("complete")) complete->setVisible(false);
        auto* text = dynamic_cast<engine::ui::Text*>(counter->getChildByName("value"));
        // The score counter shows its fixed goal once and stays out of labels, where "score"
        // already means the running total in the top bar.
        if (key == "score") {
            if (text) text->setString(value.asString());
        } else if (text) {
            labels[key] = text;
        }
        missionNodes[key] = counter;
    }
}

void Hud::reset() {
    shownStars.clear();
    // The target has to go together with displayedScore, or the next updateUI would climb back to
    // the old total.
    valueAttrs.clear();
    if (pbarScore) pbarScore->setPercent(0);
    displayedScore = 0;
    for (auto& [key, node] : missionNodes)
        if (engine::Node* complete = node->getChildByName("complete")) complete->setVisible(false);
    valueAttrs["score"] = 0;
    showStars();
    // Taken from the level again because checkMissionConnectGem overwrites finished steps in this
    // map; the gem-connect counter is redrawn from it right after.
    missions = level ? level->missions : engine::ValueMap();
    updateMissionGemConnect();
    if (auto it = labels.find("score"); it != labels.end()) it->second->setString(toStr<int>(displayedScore));
    for (int i = 0; i < int(starNodes.size()); ++i) playStarClip(i, "hide");
}

void Hud::setUpUI() {
    if (typeMapTitle) typeMapTitle->setVisible(true);
    typeMapName = level ? level->typeMap.first : std::string();
    typeMapValue = level ? float(level->typeMap.second) : 0.f;
    if (typeMapName == "moves") {
        if (typeMapTitle) typeMapTitle->loadTexture("gameplay_text_move.png");
        if (typeMapTitleT) typeMapTitleT->setString("MOVES");
        // An amount of 0 spends nothing and only draws the starting limit; it passes the key test
        // because typeMapName was set just above.
        updateTypeMap("moves", 0);
    } else if (typeMapName == "time") {
        if (typeMapTitle) typeMapTitle->loadTexture("gameplay_text_time.png");
        if (typeMapTitleT) typeMapTitleT->setString("TIMES");
        updateTypeMap("time", 0);
    } else {
        // For a level of another kind "N/A" stays on screen, since later calls for "moves" or
        // "time" no longer match typeMapName.
        if (typeMapTitle) typeMapTitle->setVisible(false);
        if (typeMapTitleT) typeMapTitleT->setString("MOVES");
        if (typeValue) typeValue->setString("N/A");
    }
}

void Hud::update(float dt) { updateTypeMap("time", dt); }

void Hud::updateTypeMap(const std::string& key, float amount) {
    // Lets callers report moves and seconds without knowing the kind of level: the per-frame
    // "time" call does nothing on a moves level.
    if (key != typeMapName) return;
    // The fraction is kept between calls and only the display is cut to a whole number: 60 seconds
    // less 0.016 leaves 59.984 and shows 59. The value stops at 0.
    typeMapValue = std::max(typeMapValue - amount, 0.0f);
    int whole = int(typeMapValue);
    if (typeValue) typeValue->setString(typeMapName == "time" ? Kit::convertSecondTo_MSS(whole) : toStr<int>(whole));
}

void Hud::setValueAttr(const std::string& key, int value) { valueAttrs[key] = value; }

void Hud::updateTextUI(float) {
    if (!typeValue || !typeValueT) return;
    const std::string& text = typeValue->getString();
    if (text == lastLimitText) return;
    typeValueT->setString(text);
    lastLimitText = text;
}

void Hud::updateUI(float) {
    const int target = valueAttrs["score"];
    if (target == displayedScore) return;
    const int step = AlgorithmGame::getInstance()->missionComplete ? 300 : 100;
    // The cap keeps the climb from overshooting: 950 with a step of 100 and a target of 1000 gives
    // 1000, not 1050. A target below the shown score is taken at once.
    displayedScore = std::min(displayedScore + step, target);
    if (auto it = labels.find("score"); it != labels.end()) it->second->setString(toStr<int>(displayedScore));
    const std::vector<int> stars = starThresholds();
    if (pbarScore && !stars.empty())
        pbarScore->setPercent(std::min(100.0f, float(displayedScore) / float(stars.back()) * 100.0f));
    showStars();
}

void Hud::showStars() {
    const std::vector<int> stars = starThresholds();
    // The comparison is strict and stops at the first threshold not passed: with 1000, 2000 and
    // 4000, a shown score of 2000 gives one star and 2001 would give two. shownStars lets each
    // clip play once until reset clears it.
    for (int i = 0; i < int(stars.size()) && displayedScore > stars[i]; ++i) {
        if (shownStars.count(i)) continue;
        playStarClip(i, "show");
        shownStars[i] = true;
    }
}

void Hud::playStarClip(int index, const std::string& clip) {
    if (index >= int(starNodes.size())) return;
    engine::Node* star = starNodes[index];
    // The timeline is the action that carries the star's own tag; without it, or without the named
    // clip, nothing plays.
    if (auto* timeline = dynamic_cast<engine::Timeline*>(star->getActionByTag(star->getTag())))
        if (timeline->hasAnimationInfo(clip)) timeline->play(clip, false);
}

int Hud::getLevelMap() const { return level ? level->getAttr<int>("levelMap") : 0; }

void Hud::cb_pause(engine::Ref*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::ENDED) return;
    // These tests come before the click sound, so a tap refused for an open tutorial, halted play
    // or a finished mission stays silent.
    if (itemTutorial && itemTutorial->isVisible()) return;
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    if (!rules->isContinueGame() || rules->missionComplete) return;
    Sound::share()->PlaySoundEffect("button_click", false);
    if (MatchScreens::get().openPause) MatchScreens::get().openPause();
}
