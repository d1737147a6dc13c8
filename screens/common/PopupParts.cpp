/*
 * Finds widgets in loaded layouts, loads layouts and their timelines through Factory, and plays
 * timeline clips. Lookups and loaders answer a failure with null after a call to logMissingOnce,
 * whose memory is one set shared by the whole program, so callers can chain calls and test only
 * the result. The clip functions answer a length in seconds, 0 on failure, which a caller can use
 * directly as the delay of its next step.
 */
#include "screens/common/PopupParts.h"

#include "board/Factory.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/LabelWidget.h"
#include "services/Utils.h"

#include <cctype>
#include <climits>
#include <set>
#include <vector>

namespace popup_parts {
namespace {

std::set<std::string>& loggedMissing() {
    static std::set<std::string> logged;
    return logged;
}

// One line per (layout, what) for the whole run: a popup shown often must not flood the log.
void logMissingOnce(const std::string& layout, const std::string& what) {
    // insert reports true only for a key not seen before, so the set is both test and memory. The
    // newline keeps the two parts apart: "ab" with "c" and "a" with "bc" stay different keys.
    if (loggedMissing().insert(layout + "\n" + what).second)
        engine::log("layout %s: no %s, skipped", layout.c_str(), what.c_str());
}

} // namespace

engine::Node* find(engine::Node* root, const std::string& path, const std::string& layout) {
    engine::Node* node = root ? root->getChildByPath(path) : nullptr;
    if (!node) logMissingOnce(layout, "widget \"" + path + "\"");
    return node;
}

engine::ui::Widget* bindButton(engine::Node* root, const std::string& path, const std::string& layout,
                               ButtonHandler handler) {
    auto* button = findAs<engine::ui::Widget>(root, path, layout);
    if (button) button->addTouchEventListener(std::move(handler));
    return button;
}

engine::Node* takeLayout(const std::string& path) {
    engine::Node* node = Factory::getNodeCSB(path, true);
    if (!node) {
        logMissingOnce(path, "layout file");
        return nullptr;
    }
    // A spare node from the cache may still hang under an earlier parent.
    if (node->getParent()) {
        // The parent may hold the last reference, so the node is retained before it is detached,
        // and autorelease gives that reference back later. Passing false leaves the node's actions
        // alone, among them the timeline that timelineOf looks up.
        node->retain();
        node->removeFromParentAndCleanup(false);
        node->autorelease();
    }
    return node;
}

engine::Node* loadDirect(const std::string& path, engine::Timeline** timeline) {
    // Cleared first, so the caller reads null even when the function returns early.
    if (timeline) *timeline = nullptr;
    // Built from the cache's bytes (the file is read once per run), but a node and a
    // timeline of its own: no spare node, no shared tag.
    const std::vector<unsigned char> bytes = Factory::getDataCSB(path);
    engine::Node* node = engine::LayoutLoader::createNodeFromBytes(bytes, path);
    if (!node) {
        logMissingOnce(path, "layout file");
        return nullptr;
    }
    engine::Timeline* own = engine::LayoutLoader::createTimeline(bytes, path);
    if (own) node->runAction(own);
    if (timeline) *timeline = own;
    return node;
}

engine::Timeline* ownTimeline(const std::string& path) {
    return engine::LayoutLoader::createTimeline(Factory::getDataCSB(path), path);
}

engine::Timeline* timelineOf(engine::Node* layoutNode) {
    if (!layoutNode) return nullptr;
    return dynamic_cast<engine::Timeline*>(layoutNode->getActionByTag(layoutNode->getTag()));
}

float clipLength(engine::Timeline* timeline, const std::string& clip) {
    if (!timeline || !timeline->hasAnimationInfo(clip)) return 0.0f;
    const engine::AnimationInfo info = timeline->getAnimationInfo(clip);
    // The cast comes before the division to keep the fraction: frames 10 to 55 give 45 / 60 = 0.75
    // seconds.
    return static_cast<float>(info.endIndex - info.startIndex) / engine::Timeline::FRAMES_PER_SECOND;
}

float playClip(engine::Timeline* timeline, const std::string& clip, const std::string& layout) {
    if (!timeline) return 0.0f;
    // Checked here as well as in clipLength because only playing a missing clip is logged; asking
    // for its length stays silent.
    if (!timeline->hasAnimationInfo(clip)) {
        logMissingOnce(layout, "clip \"" + clip + "\"");
        return 0.0f;
    }
    timeline->play(clip, false);
    return clipLength(timeline, clip);
}

void setLabelText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::LabelWidget*>(node)) label->setString(text);
}

void pressFeedback(engine::Ref* sender, engine::ui::TouchEventType type) {
    Utils::touchNodeLikeBtn(sender, type, 0.05f);
}

int leadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // One sign at most is consumed, so "+-5" stops at the second sign and gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Leaving at the first value above INT_MAX keeps the long long far from overflow.
        // "-2147483648" also leaves here, and INT_MIN is its exact value.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void resetMissingLogForTests() { loggedMissing().clear(); }

} // namespace popup_parts
