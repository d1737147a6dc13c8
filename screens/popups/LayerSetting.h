#pragma once
// The settings popup opened from the level map: music and sound switches (stored in the
// settings store at once), the store page for rating, the leaderboard button (a click
// only) and the way back to the main menu behind the covering overlay.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

class LayerSetting : public Popup<engine::Node> {
public:
    static constexpr const char* kLayout = "cos/game_ui/layer_setting.csb";

    LayerSetting() : Popup("LayerSetting") {}
    static bool have() { return haveNamed("LayerSetting"); }

    bool init() override;

    void cb_lb(engine::Ref* sender, TouchEventType type);
    void cb_menu(engine::Ref* sender, TouchEventType type);
    void cb_music(engine::Ref* sender, TouchEventType type);
    void cb_sound(engine::Ref* sender, TouchEventType type);
    void cb_rate(engine::Ref* sender, TouchEventType type);
    void cb_close(engine::Ref* sender, TouchEventType type);

private:
    // Shows the button's "icon_cross" when its switch is off.
    static void showCross(engine::Ref* button, bool off);
};
