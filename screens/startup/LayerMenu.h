#pragma once
// The main menu: the background picture, the title, a wobbling play button and the
// social button. Play leads into level 1 while no level is passed, otherwise to the level
// map on the saved page, each time behind the covering overlay.

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class LayerMenu : public engine::Layer {
public:
    static constexpr const char* kLayout = "cos/game_ui/layer_menu.csb";
    static constexpr const char* kBackground = "background/bg_menu.png";

    // The title's height for the frame's aspect (width / height): max(aspect x 400, 250)
    // from 0.6 on; below that the layout's own height (negative answer: leave it).
    static float titleHeightForAspect(float aspect);
    // Narrow screens (aspect up to 9:16) have room for the banner below the menu.
    static bool bannerForAspect(float aspect);

    ~LayerMenu() override;
    bool init() override;

    // Wraps the menu in a new scene (depth 1) and replaces the running scene with it.
    void replaceScene();

    void cb_play(engine::Ref* sender, engine::ui::TouchEventType type);
    void cb_facebook(engine::Ref* sender, engine::ui::TouchEventType type);

private:
    void wobble(engine::Node* button);
    engine::Node* layout_ = nullptr;  // a child
};
