// The HUD's mission counters: which layout each mission shows, the current value of a
// mission, the counter texts and the gem-connect steps.
#include "match/Hud.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "services/TextForms.h"

namespace {

// The steps of a gem-connect mission: single-entry maps from gem name to count.
engine::ValueVector* connectSteps(engine::ValueMap& missions) {
    // The pointer leads into the HUD's own map, so writes through it change the mission's
    // progress. It must not be kept across setLevel or reset, which assign that map anew.
    auto it = missions.find("gemconnect");
    if (it == missions.end() || it->second.getType() != engine::Value::Type::VECTOR) return nullptr;
    return &it->second.asValueVector();
}

void showComplete(engine::Node* counter) {
    if (!counter) return;
    if (engine::Node* complete = counter->getChildByName("complete")) complete->setVisible(true);
}

} // namespace

std::string Hud::missionLayoutFor(const std::string& key, const engine::Value& missionValue) {
    if (key == "score") return "cos/mission/target.csb";
    if (key == "item") return "cos/mission/Diamond.csb";
    if (key == "slime") return "cos/mission/slime.csb";
    if (key == "block") return "cos/mission/block.csb";
    if (key == "gemconnect") return "cos/mission/gemconnect.csb";
    if (key == "cage") {
        // Compared as text; getValueAttr later counts the cages on the level whose "name" equals
        // this same value.
        const std::string name = missionValue.asString();
        if (name == "1") return "cos/mission/cage_0.csb";
        if (name == "3") return "cos/mission/cage_1.csb";
        return "cos/mission/cage.csb";
    }
    return "";
}

// The result runs in two directions: slime, block and cage count what is still on the level and
// fall to 0, while gemconnect counts finished steps and rises. Other keys read the stored value.
int Hud::getValueAttr(const std::string& key, const engine::Value& missionValue) {
    if (key == "slime") return level ? int(level->getTilesHaveObjectName_AllMap("slime").size()) : 0;
    if (key == "block" || key == "cage") {
        if (!level) return 0;
        const std::string name = missionValue.asString();
        int count = 0;
        for (MTile* cell : level->getTilesHaveObjectName_AllMap(key)) {
            const AttrMap* attrs = nullptr;
            if (key == "block") {
                if (Block* block = cell->getChild<Block*>()) attrs = &block->attrs;
            } else if (Cage* cage = cell->getChild<Cage*>()) {
                attrs = &cage->attrs;
            }
            if (attrs && readAttr<std::string>(*attrs, "name", std::string()) == name) ++count;
        }
        return count;
    }
    if (key == "gemconnect") {
        engine::ValueVector* steps = connectSteps(missions);
        if (!steps) return 0;
        int done = 0;
        for (const engine::Value& step : *steps) {
            if (step.getType() != engine::Value::Type::MAP) continue;
            for (const auto& [gem, count] : step.asValueMap()) {
                // A negative count marks a finished step. Steps of -1, 4 and -1 give 2.
                if (count.asInt() >= 0) break;
                ++done;
            }
        }
        return done;
    }
    // The lookup adds a missing key with the value 0, so a mission without progress reads as 0.
    return valueAttrs[key];
}

void Hud::updateStateMission(const std::string& key, int current) {
    auto nodeIt = missionNodes.find(key);
    engine::Node* counter = nodeIt == missionNodes.end() ? nullptr : nodeIt->second;
    auto labelIt = labels.find(key);
    engine::ui::Text* text = labelIt == labels.end() ? nullptr : labelIt->second;
    auto missionIt = missions.find(key);
    const engine::Value target = missionIt == missions.end() ? engine::Value() : missionIt->second;

    if (key == "slime" || key == "block" || key == "cage") {
        // For these three, current is the number left, so completion is at 0 and no goal is
        // needed.
        if (current < 1) {
            showComplete(counter);
            if (text) text->setString("");
        } else if (text) {
            text->setString(toStr<int>(current));
        }
        return;
    }
    if (key == "score") {
        // The label is left alone here, because labels["score"] is the running total that updateUI
        // writes.
        if (current >= target.asInt()) showComplete(counter);
        return;
    }
    // A list of steps has its length as goal, so one finished gem-connect step out of three reads
    // "1/3"; other missions give the goal as a number.
    const int goal = target.getType() == engine::Value::Type::VECTOR ? int(target.asValueVector().size()) : target.asInt();
    if (current < goal) {
        if (text) text->setString(toStr<int>(current) + "/" + toStr<int>(goal));
    } else {
        if (text) text->setString("");
        showComplete(counter);
    }
}

void Hud::checkMissionConnectGem(const engine::RefVector<MTile>& chain) {
    engine::ValueVector* steps = connectSteps(missions);
    if (!steps || chain.empty()) return;
    Gem* first = chain.front()->getChild<Gem*>();
    for (engine::Value& step : *steps) {
        if (step.getType() != engine::Value::Type::MAP || step.asValueMap().empty()) continue;
        auto& [name, count] = *step.asValueMap().begin();
        // Finished steps hold -1 and are passed over, so they cannot be completed twice.
        if (count.asInt() < 1) continue;
        // The count is a minimum: a step asking for 4 accepts a chain of 6 but not one of 3.
        if (count.asInt() > int(chain.size())) continue;
        // Only the chain's first gem is examined. It needs at least one id and every id must equal
        // the step's name, so a gem with two different ids does not match.
        bool matches = first && !first->ids.empty();
        if (first)
            for (const std::string& id : first->ids)
                if (id != name) matches = false;
        if (!matches) return;
        // Written into the HUD's working map; the counter is redrawn at once and moves on to the
        // next open step.
        count = engine::Value(-1);
        updateMissionGemConnect();
    }
}

void Hud::updateMissionGemConnect() {
    engine::ValueVector* steps = connectSteps(missions);
    if (!steps) return;
    // Tested with count first, because a plain lookup would add a null entry that reset would then
    // follow.
    engine::Node* counter = missionNodes.count("gemconnect") ? missionNodes["gemconnect"] : nullptr;
    if (!counter) return;
    auto* number = dynamic_cast<engine::ui::Text*>(counter->getChildByName("number"));
    auto* before = dynamic_cast<engine::ui::ImageView*>(counter->getChildByName("before"));
    auto* behind = dynamic_cast<engine::ui::ImageView*>(counter->getChildByName("behind"));
    int open = 0;
    for (const engine::Value& step : *steps) {
        if (step.getType() != engine::Value::Type::MAP || step.asValueMap().empty()) continue;
        const auto& [name, count] = *step.asValueMap().begin();
        // Finished steps are not shown. With counts -1, 4 and 6 the second step supplies the
        // number 4 and the front picture, and the third the picture behind.
        if (count.asInt() < 0) continue;
        const std::string frame = readAttr<std::string>(MTile::getParamTileByName("gem", name), "normal", std::string());
        if (open == 0) {
            if (number) number->setString(toStr<int>(count.asInt()));
            if (before) before->loadTexture(frame, engine::ui::TextureResType::PLIST);
        } else {
            if (behind) {
                behind->loadTexture(frame, engine::ui::TextureResType::PLIST);
                behind->setVisible(true);
            }
            // Two open steps fill the counter; returning here also skips the line at the end that
            // hides the second picture.
            return;
        }
        ++open;
    }
    // Reached with at most one open step, so nothing is waiting behind it. With none open, the
    // number and front picture keep what they last showed.
    if (behind) behind->setVisible(false);
}
