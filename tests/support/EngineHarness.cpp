/*
 * Drives the engine by hand for tests: it resets and pins the shared state, moves time frame by
 * frame, feeds in touches and keys, and reads the resulting node tree. Time and input go through
 * step(), so nothing advances between calls. A test calls resetEngine() and pinSeams() first, then
 * useGameView() for the design size, and then the drivers. The node describer and the list of
 * played clips are shared by the whole process and live until the next resetEngine().
 */
#include "support/EngineHarness.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/RenderReset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/ServicesReset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace harness {

namespace {

// Kept inside a function so that it is built on first use, whatever the order in which other
// statics are set up. It is empty until setNodeDescriber() is called.
std::function<std::string(const Node*)>& describer() {
    static std::function<std::string(const Node*)> fn;
    return fn;
}

// Drops trailing zeros, so 360 is written as "360" and 0.5 as "0.5". Only six significant digits
// are kept.
std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Writes one line per node, parents before children, indented by two blanks per level. Z order and
// tag appear only when they differ from the default, so a line may read "btn hidden pos=(10,20)
// z=5".
void dumpNode(const Node* node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node->getName().empty() ? "-" : node->getName();
    if (!node->isVisible()) out += " hidden";
    out += " pos=(" + formatFloat(node->getPositionX()) + "," + formatFloat(node->getPositionY()) + ")";
    if (node->getLocalZOrder() != 0) out += " z=" + std::to_string(node->getLocalZOrder());
    if (node->getTag() != Node::INVALID_TAG) out += " tag=" + std::to_string(node->getTag());
    if (describer()) {
        std::string extra = describer()(node);
        if (!extra.empty()) out += " " + extra;
    }
    out += "\n";
    for (const Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

std::vector<std::string>& playedClips() {
    static std::vector<std::string> clips;
    return clips;
}

// "<node> <clip>[ loop]", the node by name ("-" when unnamed or not yet running) and a
// frame range as "<first>-<last>" when it was not played by clip name.
void recordPlay(const engine::Timeline& timeline, const engine::TimelinePlay& play) {
    const Node* node = timeline.getTarget();
    std::string line = node && !node->getName().empty() ? node->getName() : "-";
    line += " ";
    line += play.clip.empty() ? std::to_string(play.start) + "-" + std::to_string(play.end) : play.clip;
    if (play.loop) line += " loop";
    // Texts are stored rather than node pointers, so the list stays readable after the nodes are
    // freed.
    playedClips().push_back(line);
}

} // namespace

void resetEngine() {
    // Scenes first: freeing nodes releases the textures and sounds they hold.
    Director::getInstance()->reset();
    engine::resetRenderCachesForTests();
    engine::LayoutLoader::setTextWidgetHook(nullptr);
    engine::resetServicesForTests();
    describer() = nullptr;
    // Drained after the resets, so that objects they leave in the pool are released before the
    // next test.
    engine::AutoreleasePool::current().drain();
    // Cleared after everything that is torn down above, so the next test starts with an empty
    // list.
    playedClips().clear();
    engine::Timeline::setPlayObserver(recordPlay);
}

// Fixes both random generators, the clock and the local offset, so that a test gives the same
// result on each run and in each time zone.
void pinSeams() {
    engine::random::seed(kRandomSeed);
    engine::random::cSeed(kRandomSeed);
    engine::clock::pin(kPinnedTime);
    engine::clock::setLocalOffset(0);
}

// The design width always fills the frame and the visible height follows from it: a 1080 x 2340
// frame has scale 1.5 and shows 1560 units of height.
void useGameView(float frameWidth, float frameHeight) {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(frameWidth, frameHeight);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
}

// --- frame driver -------------------------------------------------------------------------

void step(float dt) { Director::getInstance()->step(dt); }

void runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

int runSeconds(float seconds, float dt) {
    // Also keeps the division below from a zero step.
    if (dt <= 0) return 0;
    // The small allowance keeps 1.0 s at 1/60 at 60 frames despite rounding.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
    runFrames(frames, dt);
    return frames;
}

// The condition is tested before each step, so one that already holds costs no frame. The last
// test after the loop catches a change made by the final step.
bool runUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step(dt);
    }
    return pred();
}

// --- input --------------------------------------------------------------------------------

void press(const Vec2& p, int id, float dt) {
    engine::input::touchBegan(p, id);
    step(dt);
}

void moveTo(const Vec2& p, int id, float dt) {
    engine::input::touchMoved(p, id);
    step(dt);
}

void release(const Vec2& p, int id, float dt) {
    engine::input::touchEnded(p, id);
    step(dt);
}

void cancel(const Vec2& p, int id, float dt) {
    engine::input::touchCancelled(p, id);
    step(dt);
}

// Takes two frames, so the press is handled before the release arrives.
void tap(const Vec2& p, int id, float dt) {
    press(p, id, dt);
    release(p, id, dt);
}

// Takes steps + 2 frames. From 0 to 100 in four steps the moves go to 25, 50, 75 and 100, so the
// release happens where the last move ended. With zero steps there are no moves and no division.
void drag(const Vec2& from, const Vec2& to, int steps, int id, float dt) {
    press(from, id, dt);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps), id, dt);
    release(to, id, dt);
}

// Press and release both arrive before the one step, so the key is never held across a frame.
void pressBack(float dt) {
    engine::input::keyPressed(engine::KeyCode::BACK);
    engine::input::keyReleased(engine::KeyCode::BACK);
    step(dt);
}

// --- finding nodes ------------------------------------------------------------------------

Node* findByPath(const std::string& path) {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || path.empty()) return nullptr;
    // The exact path from the scene wins. If it fails, the first name is searched at any depth and
    // the rest is followed from there, so "panel/btn" also works for a panel deep in the tree.
    // Only the first match is tried, even when another node of that name has the wanted child.
    if (Node* exact = scene->getChildByPath(path)) return exact;
    std::size_t slash = path.find('/');
    Node* first = scene->findChildRecursive(path.substr(0, slash));
    if (!first || slash == std::string::npos) return first;
    return first->getChildByPath(path.substr(slash + 1));
}

Vec2 worldCenter(const Node* node) {
    const engine::Size& size = node->getContentSize();
    // Half the content size is the middle in the node's own space, and the conversion then applies
    // the position and scale of the node and its parents.
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// False means that no node was found and no touch was sent. Visibility is not checked, so a hidden
// node is touched too; use isShown() when that matters.
bool tapPath(const std::string& path, float dt) {
    Node* node = findByPath(path);
    if (!node) return false;
    tap(worldCenter(node), 0, dt);
    return true;
}

// A node counts as shown only if it and all its parents are visible and the topmost one is the
// running scene. Nodes that are detached or belong to another scene are therefore not shown.
bool isShown(const Node* node) {
    if (!node) return false;
    const Node* n = node;
    for (; n->getParent(); n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return n->isVisible() && n == Director::getInstance()->getRunningScene();
}

// --- readers ------------------------------------------------------------------------------

std::string dumpTree(const Node* root) {
    std::string out;
    // A null root gives an empty text.
    if (root) dumpNode(root, 0, out);
    return out;
}

// The added text goes at the end of each node's line, and an empty one adds nothing. resetEngine()
// removes the function again.
void setNodeDescriber(std::function<std::string(const Node*)> fn) { describer() = std::move(fn); }

// Returns the live list and not a copy, so a reference kept by a test changes with later plays and
// is emptied by clearClipsPlayed().
const std::vector<std::string>& clipsPlayed() { return playedClips(); }

void clearClipsPlayed() { playedClips().clear(); }

} // namespace harness
