#pragma once
// The level-won screen: the score counts up, the best before this win shows, the stars
// earned play their clip, new stars pay coins. Filling it records the level's result in
// saved progress and saves. Next (which may first open the reward offer), replay, and a
// video that pays the star bonus a second time.

#include "engine/scene/Layer.h"
#include "screens/common/Popup.h"

class Hud;
class Level;

namespace engine {
namespace ui {
class LabelWidget;
class Widget;
}
} // namespace engine

class LayerEndGame : public Popup<engine::Layer> {
public:
    static const char* const kLayout;
    static const char* const kStarLayout;

    LayerEndGame() : Popup("LayerEndGame") {}
    ~LayerEndGame() override = default;
    static bool have() { return haveNamed("LayerEndGame"); }

    bool init() override;
    void onEnter() override;

    // Fills the screen from the won level and records the result (saved at once).
    void setupUi(Hud* hud, Level* level);
    void updateUI(float dt);

    void cb_next(engine::Ref* sender, TouchEventType type);
    void cb_replay(engine::Ref* sender, TouchEventType type);
    void cb_watch(engine::Ref* sender, TouchEventType type);

    int levelScore() const { return levelScore_; }
    int shownScore() const { return shownScore_; }
    int countStep() const { return step_; }
    int starsBefore() const { return starsBefore_; }
    int starsEarned() const { return starsEarned_; }
    int bonus() const { return bonus_; }
    bool offerShown() const { return offerShown_; }

private:
    void addStarAnimation(int stars);
    // The next level over a new game scene, or the level map after the last level.
    void goToNextLevel();
    void videoWatched(engine::ui::Widget* watch, bool completed);

    engine::ui::LabelWidget* textScore_ = nullptr;
    engine::ui::LabelWidget* textBest_ = nullptr;
    engine::ui::LabelWidget* textBonus_ = nullptr;
    engine::Node* starNode_ = nullptr;
    engine::ui::Widget* btnNext_ = nullptr;
    engine::ui::Widget* btnReplay_ = nullptr;
    engine::ui::Widget* btnWatch_ = nullptr;
    int starsBefore_ = 0;
    int starsEarned_ = 0;
    int levelScore_ = 0;
    int shownScore_ = 0;
    int step_ = 5;
    int bonus_ = 0;
    int levelNumber_ = 0;
    bool offerShown_ = false;
};
