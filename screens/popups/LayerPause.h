#pragma once
// The pause popup over a running level: resume, replay, back to the level map, rate, and
// the music and sound switches. Replay and back ask the quit confirmation first when
// leaving would cost a life (lives limited and a score of at least 1).

#include "engine/scene/Layer.h"
#include "screens/common/Popup.h"

class LayerPause : public Popup<engine::Layer> {
public:
    static const char* const kLayout;

    LayerPause() : Popup("LayerPause") {}
    static bool have() { return haveNamed("LayerPause"); }

    bool init() override;

    void cb_resume(engine::Ref* sender, TouchEventType type);
    void cb_replay(engine::Ref* sender, TouchEventType type);
    void cb_menu(engine::Ref* sender, TouchEventType type);
    void cb_rate(engine::Ref* sender, TouchEventType type);
    void cb_music(engine::Ref* sender, TouchEventType type);
    void cb_sound(engine::Ref* sender, TouchEventType type);

    // Restart the running level and show its goal popup; nothing without a game layer.
    static void replayGame();
    // Replace the game scene by the level map on the saved page.
    static void backToLevelMap();

    // Leaving would take a life: lives are limited and the running level has scored.
    static bool needsQuitConfirmation();

private:
    // The delayed step of replay and back: the confirmation when leaving costs a life,
    // else the action at once; the pause popup goes in every case.
    void guardedLeave(void (*action)());
    static void showCross(engine::Ref* button, bool shown);
};
