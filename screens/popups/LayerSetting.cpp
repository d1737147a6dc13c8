/*
 * Builds the settings popup and handles its buttons, acting only when a touch ends. The switches
 * change `Sound` directly and redraw their cross from it, so the popup keeps no copy of the state.
 * Closing and the main menu both go through `leave`; the menu then covers the screen before the
 * scene is replaced.
 */
#include "screens/popups/LayerSetting.h"

#include "platform/KvUtils.h"
#include "screens/startup/LayerMenu.h"
#include "services/Sound.h"
#include "services/TranScene.h"
#include "services/VisibleRect.h"

bool LayerSetting::init() {
    if (!Node::init()) return false;
    setPlayInOnEnter(false);  // "in" plays at once, while it is built
    loadLayout(kLayout, VisibleRect::center());
    button("mainNode/btnLeaderBoard", &LayerSetting::cb_lb);
    button("mainNode/btnMainMenu", &LayerSetting::cb_menu);
    // The two switch widgets are kept only to set their crosses below; later redraws use the
    // tapped sender.
    engine::Ref* music = button("mainNode/btnMusic", &LayerSetting::cb_music);
    engine::Ref* sound = button("mainNode/btnSound", &LayerSetting::cb_sound);
    button("mainNode/btnRate", &LayerSetting::cb_rate);
    button("mainNode/_btn_close", &LayerSetting::cb_close);
    // The backdrop is optional: a layout without it closes by its button only.
    if (layoutNode() && layoutNode()->getChildByName("Panel_1")) button("Panel_1", &LayerSetting::cb_close);
    showCross(sound, !Sound::share()->isSoundOn());
    showCross(music, !Sound::share()->isMusicOn());
    // Played last, when the layout is loaded, the buttons are bound and the crosses are right.
    in();
    return true;
}

// The cast turns a null or non-node Ref into nullptr, so a button missing from the layout is
// skipped here.
void LayerSetting::showCross(engine::Ref* button, bool off) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!node) return;
    if (engine::Node* cross = popup_parts::find(node, "icon_cross", kLayout)) cross->setVisible(off);
}

void LayerSetting::cb_lb(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
}

void LayerSetting::cb_music(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    Sound::share()->MusicOnOff();
    // Read after the flip: music that was on is now off, so the cross appears.
    showCross(sender, !Sound::share()->isMusicOn());
}

void LayerSetting::cb_sound(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    // The click plays before the switch: switching sound on is silent.
    Sound::share()->PlaySoundEffect("button_click");
    Sound::share()->SoundOnOff();
    showCross(sender, !Sound::share()->isSoundOn());
}

void LayerSetting::cb_rate(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    KvUtils::getInstance()->rateGame();
}

// Serves the close button and the backdrop alike; whichever was tapped is the sender given to
// `leave`.
void LayerSetting::cb_close(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { close(); });
}

void LayerSetting::cb_menu(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::StopTouches, [this] {
        TranScene* cover = TranScene::create();
        if (!cover) return;
        // The cover is a child of this popup, so the popup has to stay until the scene changes;
        // depth 10 puts it over children of lower depth.
        addChild(cover, 10);
        // The callback captures nothing, so replacing the scene does not depend on this popup's
        // members.
        cover->goOut(engine::CallFunc::create([] {
            if (auto* menu = engine::createAutoreleased<LayerMenu>()) menu->replaceScene();
        }));
    });
}
