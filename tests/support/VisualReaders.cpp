/*
 * Turns live nodes into short texts by probing their concrete type with dynamic_cast. The small
 * readers each answer one question and fall back to a neutral value when the node is of another
 * kind. describe() joins their answers into one line, and installVisualDescriber() hands that line
 * to the harness, which appends it to its tree dump. Nothing is stored here, so each answer
 * reflects the node at the moment of the call.
 */
#include "support/VisualReaders.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderReset.h"
#include "engine/render/SkeletonNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace visual {

std::string textOf(const Node* node) {
    if (auto* label = dynamic_cast<const Label*>(node)) return label->getString();
    if (auto* text = dynamic_cast<const ui::Text*>(node)) return text->getString();
    if (auto* text = dynamic_cast<const ui::TextBMFont*>(node)) return text->getString();
    if (auto* button = dynamic_cast<const ui::Button*>(node)) return button->getTitleText();
    return "";
}

std::string frameNameOf(const Node* node) {
    // A sprite without a frame name answers with its texture file, so one that was loaded straight
    // from an image can still be identified.
    if (auto* sprite = dynamic_cast<const Sprite*>(node))
        return sprite->getSpriteFrameName().empty() ? sprite->getTextureFile() : sprite->getSpriteFrameName();
    if (auto* image = dynamic_cast<const ui::ImageView*>(node)) return image->getTextureFile();
    if (auto* bar = dynamic_cast<const ui::LoadingBar*>(node)) return bar->getTextureFile();
    if (auto* button = dynamic_cast<const ui::Button*>(node)) return button->getCurrentImage();
    if (auto* panel = dynamic_cast<const ui::Layout*>(node)) return panel->getBackGroundImageFile();
    return "";
}

bool isEnabled(const Node* node) {
    auto* widget = dynamic_cast<const ui::Widget*>(node);
    // Null and non-widget nodes fail the cast and count as enabled, so describe() adds " disabled"
    // for widgets only.
    return !widget || widget->isEnabled();
}

bool isVisibleInTree(const Node* node) {
    // Null counts as hidden. Without this check the loop would not run at all and the answer would
    // be true.
    if (!node) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool isTouchable(const Node* node) {
    auto* widget = dynamic_cast<const ui::Widget*>(node);
    // Unlike isEnabled(), a null or non-widget node answers false here, since only widgets are
    // considered able to take touches.
    return widget && widget->isEnabled() && widget->isTouchEnabled() && widget->isVisibleInTree();
}

std::string kindOf(const Node* node) {
    // Most derived kinds first.
    if (dynamic_cast<const ui::ListView*>(node)) return "ListView";
    if (dynamic_cast<const ui::Layout*>(node)) return "Layout";
    if (dynamic_cast<const ui::Button*>(node)) return "Button";
    if (dynamic_cast<const ui::Text*>(node)) return "Text";
    if (dynamic_cast<const ui::TextBMFont*>(node)) return "TextBMFont";
    if (dynamic_cast<const ui::ImageView*>(node)) return "ImageView";
    if (dynamic_cast<const ui::LoadingBar*>(node)) return "LoadingBar";
    // The general widget test has to follow the specific ones: a cast to a base class also
    // succeeds, so placed earlier it would report a Button as "Widget". Null fails all the casts
    // and ends as "Node".
    if (dynamic_cast<const ui::Widget*>(node)) return "Widget";
    if (dynamic_cast<const Sprite*>(node)) return "Sprite";
    if (dynamic_cast<const Label*>(node)) return "Label";
    if (dynamic_cast<const ClippingNode*>(node)) return "ClippingNode";
    if (dynamic_cast<const DrawNode*>(node)) return "DrawNode";
    if (dynamic_cast<const ParticleSystem*>(node)) return "ParticleSystem";
    if (dynamic_cast<const SkeletonNode*>(node)) return "SkeletonNode";
    return "Node";
}

std::string describe(const Node* node) {
    if (!node) return "";
    std::string out = kindOf(node);
    std::string text = textOf(node);
    std::string frame = frameNameOf(node);
    if (!text.empty()) out += " text=\"" + text + "\"";
    if (!frame.empty()) out += " frame=" + frame;
    if (auto* sprite = dynamic_cast<const Sprite*>(node))
        if (sprite->isMissingPicture()) out += " missing";
    // The percentage is cut to a whole number, not rounded: 37.8 prints as " percent=37".
    if (auto* bar = dynamic_cast<const ui::LoadingBar*>(node)) out += " percent=" + std::to_string(int(bar->getPercent()));
    if (!isEnabled(node)) out += " disabled";
    return out;
}

void installVisualDescriber() {
    harness::setNodeDescriber([](const Node* node) {
        // Plain nodes add nothing, so dumps of plain trees stay as they were.
        std::string kind = kindOf(node);
        // Only the kind decides: a DrawNode, which has neither text nor picture here, still prints
        // its kind name.
        return kind == "Node" ? std::string() : describe(node);
    });
}

void resetVisualState() { resetRenderCachesForTests(); }

} // namespace visual
