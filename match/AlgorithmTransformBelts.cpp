// The conveyor step: every belt of the level moves the cells on its path one place on.
#include "match/AlgorithmTransform.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "services/GameConstants.h"

#include <cstdio>
#include <vector>

namespace {

// Tag of the shrink-and-grow of a cell pushed off the end of an open belt.
constexpr int kWrapActionTag = 7105;

// The arrow code from one coordinate of a belt to the next.
int arrowCode(const engine::Vec2& from, const engine::Vec2& to, int previous) {
    if (to.x > from.x) return 1;
    if (to.x < from.x) return 2;
    if (to.y > from.y) return 4;
    if (to.y < from.y) return 8;
    return previous;
}

std::string arrowFrame(int code) {
    char name[32];
    std::snprintf(name, sizeof name, "hiii_%d.png", code);
    return name;
}

bool sameCell(const engine::Vec2& a, const engine::Vec2& b) {
    return static_cast<int>(a.x) == static_cast<int>(b.x) && static_cast<int>(a.y) == static_cast<int>(b.y);
}

} // namespace

void AlgorithmTransform::updateFrameTileInTransformPath() {
    if (!level || level->transformPaths.empty()) return;
    if (!getAttr<bool>("transformpath", true)) return;
    const int startRow = level->getAttr<int>(LEVEL_START_ROW);
    const int endRow = level->getAttr<int>(LEVEL_END_ROW);
    auto outsideRows = [&](const engine::Vec2& p) { return p.y < startRow || p.y >= endRow; };

    for (const auto& path : level->transformPaths) {
        // Only the part of the belt inside the window's rows moves.
        std::vector<engine::Vec2> points(path.begin(), path.end());
        std::size_t first = 0;
        while (first < points.size() && outsideRows(points[first])) ++first;
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
        while (points.size() >= 2 && outsideRows(points.back())) points.pop_back();
        if (points.size() < 2) continue;

        // Every cell is read before any is stored again.
        std::vector<MTile*> cells;
        for (const auto& p : points) cells.push_back(level->tileAt(p));
        bool complete = true;
        for (MTile* cell : cells) complete = complete && cell;
        if (!complete) {
            // Shifting around a hole would leave one cell at two places of the grid.
            engine::log("conveyor: a belt passes a coordinate without a cell; it does not move");
            continue;
        }
        const bool closedLoop = sameCell(points.front(), points.back());

        // Arrows: each cell shows the way to the next one; a loop's last cell (its first)
        // points on to the second, and an open belt's end keeps the last direction.
        std::vector<engine::Vec2> arrows = points;
        if (closedLoop) arrows.push_back(points[1]);
        int code = 0;
        for (std::size_t i = 0; i + 1 < arrows.size(); ++i) {
            code = arrowCode(arrows[i], arrows[i + 1], code);
            MTile* cell = level->tileAt(arrows[i]);
            if (cell && !cell->getAttr<bool>("nochild")) cell->addTileFrame(arrowFrame(code == 0 ? 1 : code));
        }
        if (!closedLoop) {
            MTile* end = level->tileAt(arrows.back());
            if (end && !end->getAttr<bool>("nochild")) end->addTileFrame(arrowFrame(code == 0 ? 1 : code));
        }

        // Shift: the cell at each coordinate moves to the next one.
        for (std::size_t i = 0; i + 1 < cells.size(); ++i) level->addTile(cells[i], points[i + 1]);
        if (closedLoop) continue;

        // The cell pushed off an open belt's end comes back at its start. The grid takes it
        // at once, so no pass ever sees a coordinate empty or a cell twice; only its sprite
        // shrinks, jumps there and grows back, and that step dies with the sprite.
        MTile* pushedOff = cells.back();
        level->addTile(pushedOff, points.front());
        if (engine::Sprite* sprite = pushedOff->tileSprite) {
            sprite->stopActionByTag(kWrapActionTag);
            auto* wrap = engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.0f),
                                                  engine::CallFunc::create([pushedOff] {
                                                      pushedOff->setCorrectPosition();
                                                  }),
                                                  engine::ScaleTo::create(0.1f, 1.0f));
            wrap->setTag(kWrapActionTag);
            sprite->runAction(wrap);
        }
    }
    attributes["transformpath"] = engine::Value(false);
}
