/*
 * Asks whether to give up the running level. No only closes the popup; yes takes a life, saves,
 * and then lets the opener act through its callbacks.
 */
#include "screens/popups/LayerGamePlayQuit.h"

#include "services/DailyEvents.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const LayerGamePlayQuit::kLayout = "cos/game_ui/layer_gameplay_quit.csb";

bool LayerGamePlayQuit::init() {
    if (!Node::init()) return false;
    loadLayout(kLayout, VisibleRect::center());
    button("mainNode/_btn_no", &LayerGamePlayQuit::cb_no);
    button("mainNode/_btn_yes", &LayerGamePlayQuit::cb_yes);
    return true;
}

// Neither answer gives press feedback.
void LayerGamePlayQuit::cb_no(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { close(); });
}

void LayerGamePlayQuit::cb_yes(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    DailyEvents* lives = DailyEvents::share();
    // Taken and saved before leave(), so the callbacks already find the lower count.
    lives->setCurrentLife(lives->getCurrentLife() - 1);
    UserData::share()->save();
    // Only this answer runs the callbacks; the opener hears nothing from a no.
    leave(sender, PressedButton::StopTouches, [this] { runThenClose([this] { runCallbacks(); }); }, false);
}
