// The mission icons of the level-goal popup: one layout per mission kind, its text
// "value" set from the level, its mark "complete" hidden.

#include "screens/goal/LayerMissionInfo.h"

#include "board/AttrMap.h"
#include "board/Block.h"
#include "board/Factory.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"
#include "screens/common/PopupParts.h"

// Null means that the layout or missionNode is missing. Callers may pass that null straight to
// setIconValue, which ignores it.
engine::Node* LayerMissionInfo::addMissionIcon(const std::string& layout) {
    engine::Node* icon = popup_parts::takeLayout(layout);
    if (!icon || !missionNode) return nullptr;
    missionNode->addChild(icon);
    if (engine::Node* complete = popup_parts::find(icon, "complete", layout)) complete->setVisible(false);
    return icon;
}

void LayerMissionInfo::setIconValue(engine::Node* icon, const std::string& layout, const std::string& text) {
    if (!icon) return;
    if (auto* value = popup_parts::findAs<engine::ui::LabelWidget>(icon, "value", layout)) value->setString(text);
}

void LayerMissionInfo::loadMissionBlock(const std::string& name) {
    const std::string layout = "cos/mission/block.csb";
    engine::Node* icon = addMissionIcon(layout);
    int count = 0;
    // Tiles are fetched by the kind "block" and then narrowed by the block's "name" attribute:
    // with blocks A, A and B, a mission for A shows 2. Tiles that yield no Block are passed over.
    for (MTile* cell : level()->getTilesHaveObjectName_AllMap("block"))
        if (Block* block = cell->getChild<Block*>())
            if (readAttr<std::string>(block->attrs, "name", std::string()) == name) ++count;
    setIconValue(icon, layout, std::to_string(count));
}

void LayerMissionInfo::loadMissionItem(int count) {
    const std::string layout = "cos/mission/Diamond.csb";
    setIconValue(addMissionIcon(layout), layout, std::to_string(count));
}

void LayerMissionInfo::loadMissionSlime() {
    const std::string layout = "cos/mission/slime.csb";
    // Counts tiles, not separate patches: slime on four tiles shows 4, whatever the mission value
    // says.
    const int count = static_cast<int>(level()->getTilesHaveObjectName_AllMap("slime").size());
    setIconValue(addMissionIcon(layout), layout, std::to_string(count));
}

std::string LayerMissionInfo::cageLayoutFor(const std::string& kind) {
    // The digits in the values and in the file names do not match ("1" uses cage_0, "3" uses
    // cage_1), so a path cannot be built from the value.
    if (kind == "1") return "cos/mission/cage_0.csb";
    if (kind == "3") return "cos/mission/cage_1.csb";
    return "cos/mission/cage.csb";
}

void LayerMissionInfo::loadMissionCage(const std::string& kind) {
    // The cage icons show no count: their layouts say what they show.
    addMissionIcon(cageLayoutFor(kind));
}

void LayerMissionInfo::loadMissionGemConnect(const engine::ValueVector& steps) {
    const std::string layout = "cos/mission/gemconnect.csb";
    engine::Node* icon = addMissionIcon(layout);
    if (!icon) return;
    // The total is the number of steps, not of gems to collect: three steps read "0/3", although
    // the icon has pictures for only two.
    setIconValue(icon, layout, "0/" + std::to_string(steps.size()));
    auto* before = popup_parts::findAs<engine::ui::ImageView>(icon, "before", layout);
    auto* behind = popup_parts::findAs<engine::ui::ImageView>(icon, "behind", layout);
    // Counts usable steps rather than positions in the list, so a skipped step takes no picture.
    // An empty step followed by gems A and B puts A in "before" and B in "behind".
    int shown = 0;
    for (const engine::Value& step : steps) {
        // The empty test must come before begin() is dereferenced below. Only the first entry of
        // each map is read, as gem name and count.
        if (step.getType() != engine::Value::Type::MAP || step.asValueMap().empty()) continue;
        const auto& [gem, count] = *step.asValueMap().begin();
        if (count.asInt() <= 0) continue;
        const std::string frame = readAttr<std::string>(MTile::getParamTileByName("gem", gem), "normal", std::string());
        engine::ui::ImageView* target = shown == 0 ? before : behind;
        if (target) target->loadTexture(frame, engine::ui::TextureResType::PLIST);
        if (++shown == 2) break;
    }
    // With fewer than two usable steps "behind" was given no gem, so it is hidden instead of
    // showing the layout's own picture.
    if (shown < 2 && behind) behind->setVisible(false);
    if (engine::Node* number = popup_parts::find(icon, "number", layout)) number->setVisible(false);
}

void LayerMissionInfo::loadMissionTarget(int score) {
    const std::string layout = "cos/mission/target.csb";
    setIconValue(addMissionIcon(layout), layout, std::to_string(score));
}
