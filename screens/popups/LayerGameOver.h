#pragma once
// The level-lost screen: the score counts up, the stored best shows; one life is taken and
// progress saved as it is filled. Back goes to the level map, replay restarts the level.

#include "engine/scene/Layer.h"
#include "screens/common/Popup.h"

class Hud;
class Level;

namespace engine {
namespace ui {
class LabelWidget;
}
} // namespace engine

class LayerGameOver : public Popup<engine::Layer> {
public:
    static const char* const kLayout;

    LayerGameOver() : Popup("LayerGameOver") {}
    ~LayerGameOver() override = default;
    static bool have() { return haveNamed("LayerGameOver"); }

    bool init() override;
    void onEnter() override;

    // Fills the screen from the level's end, takes one life and saves.
    void setupUi(Hud* hud, Level* level);
    // One frame of the score count-up.
    void updateUI(float dt);

    void cb_back(engine::Ref* sender, TouchEventType type);
    void cb_replay(engine::Ref* sender, TouchEventType type);

    int levelScore() const { return levelScore_; }
    int shownScore() const { return shownScore_; }
    int countStep() const { return step_; }

private:
    engine::ui::LabelWidget* textScore_ = nullptr;
    engine::ui::LabelWidget* textBest_ = nullptr;
    int levelScore_ = 0;
    int shownScore_ = 0;
    int step_ = 5;
    int levelNumber_ = 0;
};
