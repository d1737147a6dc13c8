#pragma once
// The level map: one page at a time, a tall picture of background objects with one button
// per level at the page's locations, scrolled vertically with a finger and gliding on
// with inertia. A page opens by one sequence (openPage): create and initialise the layer,
// replaceScene(), loadDataXml(page), setup().
//
// The page data table is one for the whole program: every page load empties and refills
// it. Each layer keeps its own list of the pictures its page loaded and removes exactly
// those from the texture cache when it goes.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "screens/map/MapPage.h"

#include <string>
#include <vector>

namespace engine {
class Touch;
}
class LayerSelectLevel_Hud;

class LayerSelectLevel : public engine::Layer {
public:
    // Where the current drag began; `target` is the node scrolled (mapNode, not owned).
    class ScrollTouchInfo : public engine::Ref {
    public:
        engine::Vec2 startTouch;
        engine::Vec2 startPosition;
        engine::Node* target = nullptr;
        // The point clamped so the page leaves no gap at the visible edges; a page
        // smaller than the screen sits on the right and top edges.
        engine::Vec2 fitPosition(const engine::Vec2& point) const;
    };
    struct Location {
        engine::Vec2 position;                 // the slot's offset in mapNode space
        engine::ui::Widget* button = nullptr;  // a child of mapNode, or null
    };

    // The page data table, shared by every map layer.
    static map_page::Table _dataMap;
    // Set by every level start: the next entry of the map shows an interstitial.
    static bool& _inGameLayer;
    // The saved-progress key of the scroll position.
    static const char* const kPositionKey;
    static const char* const kButtonLayout;

    // The four-step opening of a page; answers the new layer (on the new scene).
    static LayerSelectLevel* openPage(int page);

    LayerSelectLevel_Hud* hud = nullptr;     // a child
    bool touching = false;
    int startLevel = 0;
    engine::Node* mapNode = nullptr;         // a child; its position is the scroll
    engine::Vec2 velocity;                   // points per frame
    ScrollTouchInfo* dragState = nullptr;    // owned
    std::vector<Location> locations;
    std::string pageFile;

    ~LayerSelectLevel() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void replaceScene();
    void loadDataXml(int page);
    void setup();
    void loadBackGrounds();
    void loadBackGround(const map_page::Entry& entry);
    void loadLocations();
    void loadAttrMap();
    void buildLevelButton(int index);

    void cb_showChoose(engine::Ref* sender, engine::ui::TouchEventType type, int level);
    void cb_back(engine::Ref* sender, engine::ui::TouchEventType type);
    void cb_next(engine::Ref* sender, engine::ui::TouchEventType type);

    void scrollBegan(engine::Touch* touch);
    void scrollMoved(engine::Touch* touch);
    void scrollEnded();

    // The pictures this layer's page loaded (removed from the texture cache when it goes).
    const std::vector<std::string>& ownImages() const { return ownImages_; }

private:
    // Saves the scroll position `position` and opens `page` behind the covering overlay;
    // nothing happens when that page has no file.
    void turnPage(int page, const engine::Vec2& position);

    std::vector<std::string> ownImages_;
};
