/*
 * Builds one page of the level map from a table of named sections and handles its taps and page
 * turns. Loading fills the shared table and setup() then reads it section by section, so setup()
 * is only meaningful after loadDataXml() of the same page. Objects of the page hang under mapNode,
 * whose position is the scroll. That position travels between pages through the saved progress: a
 * page turn or a tapped level writes it, and the next load reads it back.
 */
#include "screens/map/LayerSelectLevel.h"

#include "board/Factory.h"
#include "board/Level.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/layout/Timeline.h"
#include "engine/render/SkeletonNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/TextBMFont.h"
#include "match/MatchScreens.h"
#include "platform/KvAdsManager.h"
#include "screens/common/PopupParts.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/map/LayerSelectLevel_Hud.h"
#include "screens/popups/LayerBuyLive.h"
#include "services/DailyEvents.h"
#include "services/SkeletonRendererCache.h"
#include "services/Sound.h"
#include "services/TextForms.h"
#include "services/TranScene.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

map_page::Table LayerSelectLevel::_dataMap;
// A reference to the flag in MatchScreens, not a copy: clearing it here clears it there too.
bool& LayerSelectLevel::_inGameLayer = MatchScreens::inGameLayer;
const char* const LayerSelectLevel::kPositionKey = "selectLevelCurrentPosition";
const char* const LayerSelectLevel::kButtonLayout = "cos/game_ui/layer_selectlevel_btnstage.csb";

using engine::Vec2;
using engine::ui::TouchEventType;

namespace {

// The entries of a section of the shared table (none when the page has no such section).
const std::vector<map_page::Entry>& section(const char* name) {
    // The function answers a reference, so the empty fallback has to be static. A section
    // reference is good only until the next page load clears the table.
    static const std::vector<map_page::Entry> none;
    auto it = LayerSelectLevel::_dataMap.find(name);
    return it == LayerSelectLevel::_dataMap.end() ? none : it->second;
}

} // namespace

LayerSelectLevel* LayerSelectLevel::openPage(int page) {
    LayerSelectLevel* layer = engine::createAutoreleased<LayerSelectLevel>();
    if (!layer) return nullptr;
    // The layer is autoreleased, so it goes into a scene first and the scene holds it during the
    // rest of the opening.
    layer->replaceScene();
    layer->loadDataXml(page);
    layer->setup();
    return layer;
}

LayerSelectLevel::~LayerSelectLevel() {
    // Only what this page loaded: the shared table may already hold the next page.
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const std::string& image : ownImages_)
        if (!image.empty()) textures->removeTextureForKey(image);
    // Gives up the reference that init() got from new; the pointer is still null when init()
    // failed before that.
    if (dragState) dragState->release();
}

bool LayerSelectLevel::init() {
    if (!engine::Layer::init()) return false;
    // The cover lies at depth 10, above the map and the HUD at depth 0, while the page is built
    // under it.
    if (TranScene* cover = TranScene::create()) {
        addChild(cover, 10);
        cover->goIn(nullptr);
    }
    touching = false;
    // Made with new and not autoreleased, so the layer owns this reference until its destructor.
    dragState = new ScrollTouchInfo();
    mapNode = engine::Node::create();
    addChild(mapNode, 0, std::string("mapNode"));
    // Set before the first touch because update() returns at once while there is no target.
    dragState->target = mapNode;
    hud = engine::createAutoreleased<LayerSelectLevel_Hud>();
    if (hud) addChild(hud, 0, std::string("LayerSelectLevel_Hud"));

    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    // The first touch of an event drives the drag; other fingers reported in the same event are
    // ignored.
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        if (!touches.empty()) scrollBegan(touches.front());
    };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        if (!touches.empty()) scrollMoved(touches.front());
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>&, engine::Event*) { scrollEnded(); };
    // A cancelled touch must end the drag as well: with `touching` left true, update() would never
    // let the page glide.
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>&, engine::Event*) { scrollEnded(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void LayerSelectLevel::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    if (_inGameLayer) {
        // The levels after which the HUD offers its booster gift show no advert.
        const int passed = UserData::share()->getLevelPassed();
        if (passed != 5 && passed != 10 && passed != 20 && passed != 40)
            KvAdsManager::getInstance()->showInterstitial(nullptr);
        // Cleared whether or not an advert was asked for, so the next page, which is a new layer
        // entering its own scene, does not ask again.
        _inGameLayer = false;
    }
    Utils::checkAndSetNotificationOffline();
}

void LayerSelectLevel::replaceScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(this, 1, std::string("LayerSelectLevel"));
    engine::Director::getInstance()->replaceScene(scene);
}

void LayerSelectLevel::loadDataXml(int page) {
    // Emptied before the file check, so a page without a file has no sections and comes out
    // without pictures or buttons, not with those of the last page.
    _dataMap.clear();
    // The HUD needs the page number before setup() runs, since loadBackGround() asks it whether to
    // hide the next arrow.
    if (hud) {
        hud->setMapIndex(page);
        hud->setup();
    }
    pageFile = map_page::fileOf(page);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(pageFile) && !map_page::parse(files->getStringFromFile(pageFile), _dataMap))
        engine::log("level map: %s is not a readable page", pageFile.c_str());
    ownImages_.clear();
    // Copies the names, as the table will be refilled by the next page while this layer still
    // needs them in its destructor. Entries of every type are listed, not just plain pictures.
    for (const map_page::Entry& entry : section("background")) ownImages_.push_back(map_page::valueOf(entry, "image"));

    // With nothing saved the default is the node's present position, so it stays where it is.
    // After a page turn the value is the one turnPage() wrote just before opening this page.
    const std::string saved = UserData::share()->get_string(kPositionKey, toStr(mapNode->getPosition()));
    mapNode->setPosition(strTo<Vec2>(saved));
    UserData::share()->setMapIndex(page);
}

void LayerSelectLevel::setup() {
    loadBackGrounds();
    loadLocations();
    loadAttrMap();
    // Buttons come last: they need the list from loadLocations() and the first level number from
    // loadAttrMap().
    for (std::size_t i = 0; i < locations.size(); ++i) buildLevelButton(static_cast<int>(i));
}

void LayerSelectLevel::loadBackGrounds() {
    for (const map_page::Entry& entry : section("background")) loadBackGround(entry);
}

// Adds one background object. The type picks the loader, and any type other than "csb" or "spine"
// is taken as a plain picture. An object that cannot be loaded is skipped and the rest of the page
// still builds.
void LayerSelectLevel::loadBackGround(const map_page::Entry& entry) {
    const std::string type = map_page::valueOf(entry, "type");
    const std::string image = map_page::valueOf(entry, "image");
    const int z = strTo<int>(map_page::valueOf(entry, "z"));
    const Vec2 pos = strTo<Vec2>(map_page::valueOf(entry, "pos"));
    const std::string animation = map_page::valueOf(entry, "animation");
    if (type == "csb") {
        engine::Timeline* timeline = nullptr;
        engine::Node* node = popup_parts::loadDirect(image, &timeline);
        if (!node) return;
        mapNode->addChild(node, z);
        node->setPosition(pos);
        if (timeline) timeline->play(animation, true);
        // Page buttons and the next arrow are optional parts of a background.
        if (engine::Node* arrow = node->findChildRecursive("arrow_next"))
            if (hud && hud->getMapIndex() == 4) arrow->setVisible(false);
        // Found by name at any depth; a node of that name that is not a widget fails the cast and
        // gets no listener.
        if (auto* back = dynamic_cast<engine::ui::Widget*>(node->findChildRecursive("back_btn")))
            back->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { cb_back(s, t); });
        if (auto* next = dynamic_cast<engine::ui::Widget*>(node->findChildRecursive("next_btn")))
            next->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { cb_next(s, t); });
    } else if (type == "spine") {
        engine::SkeletonNode* skeleton = SkeletonRendererCache::share()->getSkeletonAnimation(image);
        if (!skeleton) return;
        mapNode->addChild(skeleton, z);
        skeleton->release();  // the cache's reference was ours; mapNode holds it now
        skeleton->setPosition(pos);
        skeleton->setAnimation(0, animation, true);
    } else {
        engine::Sprite* sprite = engine::Sprite::create(image);
        if (!sprite) return;
        mapNode->addChild(sprite, z);
        // "center" is used as the anchor point, so "pos" says where that point of the picture
        // lands.
        sprite->setAnchorPoint(strTo<Vec2>(map_page::valueOf(entry, "center")));
        sprite->setPosition(pos);
    }
}

void LayerSelectLevel::loadLocations() {
    // The order in the page file matters: an entry's index becomes its level offset in
    // buildLevelButton().
    for (const map_page::Entry& entry : section("locations"))
        locations.push_back({strTo<Vec2>(map_page::valueOf(entry, "pos")), nullptr});
}

void LayerSelectLevel::loadAttrMap() {
    auto it = _dataMap.find("attributes");
    if (it == _dataMap.end() || it->second.empty()) {
        // A page without its size and first level is refused: nothing is read past the list.
        engine::log("level map: %s has no attributes, page not sized", pageFile.c_str());
        return;
    }
    const map_page::Entry& attrs = it->second.front();
    mapNode->setContentSize(strTo<engine::Size>(map_page::valueOf(attrs, "size")));
    const std::string first = map_page::valueOf(attrs, "start_level");
    // Only the first attributes entry is read. A start_level of 21 makes location 0 level 21 and
    // location 3 level 24; a missing value counts as 0.
    startLevel = first.empty() ? 0 : strTo<int>(first);
}

// Takes the button out of a freshly loaded layout, dresses it for its level and moves it under
// mapNode so that it scrolls with the page. If the layout has no such button, the location keeps
// what it had.
void LayerSelectLevel::buildLevelButton(int index) {
    Location& location = locations[static_cast<std::size_t>(index)];
    const int level = startLevel + index;
    const int passed = UserData::share()->getLevelPassed();
    engine::Node* layout = Factory::getNodeCSB(kButtonLayout, true);
    auto* button = popup_parts::findAs<engine::ui::Widget>(layout, "button", kButtonLayout);
    if (!button) return;
    if (auto* number = popup_parts::findAs<engine::ui::TextBMFont>(button, "level", kButtonLayout))
        number->setString(std::to_string(level));
    button->addTouchEventListener(
        [this, level](engine::Ref* s, TouchEventType t) { cb_showChoose(s, t, level); });

    // One star widget remains for one to three stars, none for none.
    const int stars = UserData::share()->getNumberStar(level);
    // With two stars, star1 and star3 are removed and star2 is shown; with zero, all three are
    // removed.
    for (int k = 1; k <= 3; ++k) {
        engine::Node* star = popup_parts::find(button, "star" + std::to_string(k), kButtonLayout);
        if (!star) continue;
        if (stars == k)
            star->setVisible(true);
        else
            star->removeFromParentAndCleanup(true);
    }
    // The level right after the last passed one is open. With 10 passed, level 11 gives 10 < 10
    // and stays enabled, while level 12 gives 10 < 11 and is locked. Locking hides the button's
    // children, not the button itself.
    if (passed < level - 1) {
        button->setEnabled(false);
        for (engine::Node* child : button->getChildren()) child->setVisible(false);
    }
    // The button's place inside its layout is kept as an offset: a location at (100, 300) and a
    // button at (0, 12) give (100, 312).
    button->setPosition(location.position + button->getPosition());

    // Building the same location again replaces its earlier button instead of stacking a second
    // one.
    if (location.button) location.button->removeFromParentAndCleanup(true);
    // Leaving the layout may drop the last reference, so one is held until mapNode has taken its
    // own.
    button->retain();
    button->removeFromParent();
    mapNode->addChild(button, 2);
    button->release();
    location.button = button;
}

void LayerSelectLevel::cb_showChoose(engine::Ref*, TouchEventType type, int level) {
    if (type != TouchEventType::ENDED) return;
    if (LayerMissionInfo::have()) return;
    Sound::share()->PlaySoundEffect("button_click");
    // Saved before any of the exits below, so the map can reopen at this scroll position.
    UserData::share()->write_string(kPositionKey, toStr(mapNode->getPosition()));
    DailyEvents* lives = DailyEvents::share();
    // With 0 lives and a maximum of 5 the lives popup opens instead of the level. A maximum above
    // 9 skips the check, matching the HUD, which shows such a maximum as "Full".
    if (lives->getCurrentLife() < 1 && lives->getBonusLifeMax() <= 9) {
        if (auto* buy = engine::createAutoreleased<LayerBuyLive>()) buy->addToCurrentScene();
        return;
    }
    Level* model = Level::create(level);
    if (!model) {
        engine::log("level map: level %d has no map", level);
        return;
    }
    LayerMissionInfo* goal = engine::createAutoreleased<LayerMissionInfo>();
    if (!goal) {
        // No popup exists to take the model, so the reference from Level::create() is given up
        // here.
        model->release();
        return;
    }
    // The callback copies the HUD pointer and so does not read it through this layer later.
    LayerSelectLevel_Hud* mapHud = hud;
    goal->callbacks.push_back([mapHud] {
        if (mapHud) mapHud->updateCoin();
    });
    goal->setup(model, true);
    goal->addToCurrentScene();
}

void LayerSelectLevel::cb_back(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !hud) return;
    const engine::Rect visible = VisibleRect::getVisibleRect();
    // The previous page opens scrolled to its top (measured with the page being left).
    const float top = visible.getMaxY() - mapNode->getContentSize().height * mapNode->getScaleY();
    // With the visible top at 1280 and a page 3000 high at scale 1, the offset is 1280 - 3000 =
    // -1720.
    turnPage(hud->getMapIndex() - 1, Vec2(0, top));
}

void LayerSelectLevel::cb_next(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !hud) return;
    // Going forward, the next page opens at its bottom edge.
    turnPage(hud->getMapIndex() + 1, Vec2(0, VisibleRect::getVisibleRect().getMinY()));
}

void LayerSelectLevel::turnPage(int page, const Vec2& position) {
    // This check is also what ends the map at both sides: there is no page count, only whether the
    // neighbour's file exists.
    if (!engine::FileUtils::getInstance()->isFileExist(map_page::fileOf(page))) return;
    // Must be written before openPage(), whose loadDataXml() reads it.
    UserData::share()->write_string(kPositionKey, toStr(position));
    TranScene* cover = TranScene::create();
    if (!cover) {
        openPage(page);
        return;
    }
    addChild(cover, 0);
    // The page number is copied into the action, because this call's parameters are gone by the
    // time it runs.
    cover->goOut(engine::CallFunc::create([page] { openPage(page); }));
}
