/*
 * Collects the objects of the shown board window from the level's tiles, checks where each hangs
 * in the scene tree, then compares frames to see which pixels belong to it. The first pass fills a
 * list with sprites and drawing order; the second hides the listed objects in groups, renders, and
 * compares each capture with one base capture of the full frame. The captures must cover the same
 * area and the board must stand still between them, so the director is not stepped here.
 * Visibility is put back after each group, and a last render brings the full picture back.
 */
#include "tests/desktop/BoardDrawCheck.h"

#include "board/BoardPiece.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using engine::Vec2;

namespace boarddraw {

namespace {

// Changed pixels may reach this far (points) past the cell: edge filtering.
constexpr float kEdgeSlack = 2;

// The sprite is borrowed from the board. drawIndex stays 0 until the sprite has been found in the
// scene walk, and only objects that got that far enter the drawn list.
struct DrawnObject {
    std::string key;
    int column = 0, row = 0;
    engine::Sprite* sprite = nullptr;
    std::size_t drawIndex = 0;  // place in the frame's drawing order
};

engine::Sprite* spriteOf(engine::Ref* object) {
    if (auto* gem = dynamic_cast<Gem*>(object)) return gem->sprite;
    if (auto* piece = dynamic_cast<BoardPiece*>(object)) return piece->sprite;
    return nullptr;  // the null marker has no picture
}

std::string where(const DrawnObject& o) {
    return "\"" + o.key + "\" in cell (" + std::to_string(o.column) + ", " + std::to_string(o.row) + ")";
}

// The board area of the frame, read back pixel by pixel.
class Capture {
public:
    // The corners are clamped to the target, so no pixel off the frame is read; an area wholly
    // outside gives an empty capture.
    Capture(engine::desktop::DesktopHost& host, int x0, int y0, int x1, int y1)
        : x0_(std::max(x0, 0)), y0_(std::max(y0, 0)), x1_(std::min(x1, host.targetWidth())),
          y1_(std::min(y1, host.targetHeight())) {
        for (int y = y0_; y < y1_; ++y)
            for (int x = x0_; x < x1_; ++x) {
                const engine::Rgba p = host.pixel(x, y);
                // All four channels share one integer, so a single comparison notices a difference
                // of one level in any of them: (1, 2, 3, 4) becomes 0x01020304.
                pixels_.push_back(std::uint32_t(p.r) << 24 | std::uint32_t(p.g) << 16 | std::uint32_t(p.b) << 8 | p.a);
            }
    }
    // Calls fn(x, y) for every pixel that differs from `other` (same area).
    template <typename Fn>
    void forEachChange(const Capture& other, Fn fn) const {
        // The index runs row by row in the order the constructor pushed the pixels, so both
        // captures need the same corners and target size.
        std::size_t i = 0;
        for (int y = y0_; y < y1_; ++y)
            for (int x = x0_; x < x1_; ++x, ++i)
                if (pixels_[i] != other.pixels_[i]) fn(x, y);
    }

private:
    int x0_, y0_, x1_, y1_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace

Summary checkObjectsDrawnWhereTheModelHoldsThem(engine::desktop::DesktopHost& host) {
    Summary summary;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    Level* level = scene ? dynamic_cast<Level*>(scene->getUserObject()) : nullptr;
    engine::Node* tileLayer = scene ? scene->getChildByPath("boardRoot/clipper/tileLayer") : nullptr;
    if (!level || !tileLayer) {
        ADD_FAILURE() << "the running scene is not a level viewer scene";
        return summary;
    }
    const engine::Size cell = MTile::_tileSize;
    const int columns = level->getAttr<int>("numberColumn"), rows = level->getAttr<int>("numberRow");
    // The layer's downward shift, in cells, is the first shown row: with cells 80 high and the
    // layer at y = -240, start is 3. Rounding absorbs float error, and end is exclusive.
    const int start = int(std::lround(-tileLayer->getPositionY() / cell.height));
    const int end = std::min(rows, start + Level::kWindowRows);

    // Drawing order of every node of the frame.
    std::map<const engine::Node*, std::size_t> order;
    // The size is read before the insertion, so the first node gets 0 and later nodes, drawn over
    // it, get higher numbers.
    scene->walkInDrawOrder([&](engine::Node* n) { order.emplace(n, order.size()); });

    // Where each object hangs, whether it is shown, its picture and its place.
    std::vector<DrawnObject> drawn;
    std::set<std::string> kinds;
    for (int r = start; r < end; ++r)
        for (int k = 0; k < columns; ++k) {
            MTile* tile = level->tileAt(k, r);
            if (!tile) continue;
            for (const auto& child : tile->children) {
                if (child.first == "null") continue;
                DrawnObject o{child.first, k, r, spriteOf(child.second)};
                ++summary.objects;
                if (!o.sprite) {
                    ADD_FAILURE() << where(o) << " has no sprite";
                    continue;
                }
                engine::Node* expectedParent = o.key == "slime" ? tileLayer : tile->tileSprite;
                EXPECT_EQ(o.sprite->getParent(), expectedParent) << where(o) << " hangs elsewhere";
                // Leaving here also protects the lookup below, where order[] would quietly insert
                // place 0 for an unknown sprite.
                if (!order.count(o.sprite)) {
                    ADD_FAILURE() << where(o) << " is not in the scene";
                    continue;
                }
                bool shown = true;
                for (const engine::Node* n = o.sprite; n; n = n->getParent()) shown = shown && n->isVisible();
                EXPECT_TRUE(shown) << where(o) << " is hidden";
                EXPECT_NE(o.sprite->getTexture(), nullptr)
                    << where(o) << " has no picture (frame \"" << o.sprite->getSpriteFrameName() << "\")";
                // Going through world space lets the sprite's own transform and those of its
                // ancestors count; the layer's space is the one pointForCoord answers in. A centre
                // exactly on the cell's border fails.
                const engine::Size s = o.sprite->getContentSize();
                const Vec2 centre = tileLayer->convertToNodeSpace(o.sprite->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
                const Vec2 low = Level::pointForCoord(k, r, {0, 0}), high = Level::pointForCoord(k, r, {1, 1});
                EXPECT_TRUE(centre.x > low.x && centre.x < high.x && centre.y > low.y && centre.y < high.y)
                    << where(o) << " is drawn centred at (" << centre.x << ", " << centre.y << "), outside its cell";
                o.drawIndex = order[o.sprite];
                kinds.insert(o.key);
                // The expectations above are not fatal, so an object that failed one is still
                // listed and gets the pixel check too.
                drawn.push_back(o);
            }
        }
    summary.kinds = int(kinds.size());
    if (drawn.empty()) return summary;

    // The frame area of the shown window, one cell wider on every side.
    auto* view = engine::Director::getInstance()->getOpenGLView();
    float ax = 0, ay = 0, bx = 0, by = 0;
    // The pixel mapping must already exist from an earlier frame, as this runs before the first
    // render here. With 9 columns the last cell ends where column 9 would begin, so corner 10
    // leaves one cell of margin.
    host.renderer()->worldToPixel(tileLayer->convertToWorldSpace(Level::pointForCoord(-1, end + 1, {0, 0})), ax, ay);
    host.renderer()->worldToPixel(tileLayer->convertToWorldSpace(Level::pointForCoord(columns + 1, start - 1, {0, 0})), bx, by);
    // The two axes may run opposite ways in world and pixels, so the corners are sorted before
    // being widened to whole pixels.
    const int x0 = int(std::floor(std::min(ax, bx))), x1 = int(std::ceil(std::max(ax, bx)));
    const int y0 = int(std::floor(std::min(ay, by))), y1 = int(std::ceil(std::max(ay, by)));
    host.renderFrame();
    const Capture base(host, x0, y0, x1, y1);

    for (const std::string& key : kinds)
        for (int group = 0; group < 4; ++group) {
            // Every second column and row: no two hidden cells touch, even by a corner.
            std::vector<const DrawnObject*> hidden;
            // Column 3, row 4 gives 1 * 2 + 0, group 2. Cells of one group have a full cell
            // between them, which keeps their changes apart.
            for (const DrawnObject& o : drawn)
                if (o.key == key && (o.column % 2) * 2 + (o.row % 2) == group) hidden.push_back(&o);
            if (hidden.empty()) continue;
            std::vector<bool> wasVisible;
            // The old state is kept because a sprite that failed the visibility check is listed as
            // well and must end up hidden again.
            for (const DrawnObject* o : hidden) wasVisible.push_back(o->sprite->isVisible()), o->sprite->setVisible(false);
            host.renderFrame();
            const Capture without(host, x0, y0, x1, y1);
            for (std::size_t i = 0; i < hidden.size(); ++i) hidden[i]->sprite->setVisible(wasVisible[i]);

            std::map<const DrawnObject*, int> inside, outside;
            without.forEachChange(base, [&](int x, int y) {
                const Vec2 p = tileLayer->convertToNodeSpace(view->framePointToWorld(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
                // The nearest hidden object's cell owns the change.
                const DrawnObject* owner = nullptr;
                float best = 0;
                bool within = false;
                for (const DrawnObject* o : hidden) {
                    const Vec2 low = Level::pointForCoord(o->column, o->row, {0, 0});
                    // Each distance is 0 within the cell's span. With low.x = 100 and a width of
                    // 80, p.x = 183 gives 3, beyond the slack, while 181.5 gives 1.5 and still
                    // counts as inside. The larger axis decides.
                    const float dx = std::max({low.x - p.x, 0.0f, p.x - (low.x + cell.width)});
                    const float dy = std::max({low.y - p.y, 0.0f, p.y - (low.y + cell.height)});
                    const float d = std::max(dx, dy);
                    if (!owner || d < best) owner = o, best = d, within = d <= kEdgeSlack;
                }
                (within ? inside : outside)[owner]++;
            });
            for (const DrawnObject* o : hidden) {
                EXPECT_EQ(outside[o], 0) << where(*o) << " draws " << outside[o] << " pixels outside its cell";
                if (inside[o] > 0) continue;
                // Nothing changed: only right when another object of the cell is drawn over it.
                const bool covered = std::any_of(drawn.begin(), drawn.end(), [&](const DrawnObject& other) {
                    // Drawing order alone decides: at index 12, an object counts as covered once
                    // another in its cell has index 15, without measuring their overlap.
                    return other.column == o->column && other.row == o->row && other.drawIndex > o->drawIndex;
                });
                EXPECT_TRUE(covered) << where(*o) << " leaves no pixel of its own on the frame";
            }
        }
    host.renderFrame();
    return summary;
}

} // namespace boarddraw
