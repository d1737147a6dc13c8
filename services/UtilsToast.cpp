// The toast of services/Utils.h.
#include "services/Utils.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "services/VisibleRect.h"


namespace {

const char* const kToastLayout = "cos/game_ui/Node_Toast.csb";
const float kToastMaxWidth = 550.f;

// Runs as the delayed step of showToast(). A layout that cannot be loaded adds nothing to the
// scene.
void addToast(engine::Scene* scene, const std::string& text) {
    engine::Node* toast = engine::LayoutLoader::createNode(kToastLayout);
    if (!toast) return;
    toast->setPosition(VisibleRect::center());
    // The name is what showToast() looks for, so it has to be the same constant in both places.
    scene->addChild(toast, Utils::kToastDepth, Utils::kToastName);
    if (auto* label = dynamic_cast<engine::ui::Text*>(toast->getChildByName("lbText"))) {
        label->setString(text);
        const float width = label->getContentSize().width;
        // Long text is shrunk to fit and short text keeps its size: a width of 1100 gets the scale
        // 550 / 1100 = 0.5.
        if (width > kToastMaxWidth) label->setScale(kToastMaxWidth / width);
    }
    // Removal after 1.5 s in all takes the name out of the scene, and the next toast can be shown.
    toast->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::FadeTo::create(0.5f, 0),
                                              engine::RemoveSelf::create(), nullptr));
}

} // namespace

// Does nothing without a running scene. The text is captured by value because the caller's string
// may be gone when the delayed step runs.
void Utils::showToast(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByName(kToastName)) return;
    // The call belongs to the scene: a scene replaced within 0.1 s shows no toast.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                              engine::CallFunc::create([scene, text] { addToast(scene, text); }),
                                              nullptr));
}
