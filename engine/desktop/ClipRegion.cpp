/*
 * Computes union, intersection and difference on lists of half-open pixel rectangles, returning
 * each result as a new list. disjointUnion is the entry point for rectangles that may overlap. The
 * other two work on pairs and rely on their inputs being disjoint already: they only shrink or
 * split pieces, so they add no overlap but remove none either.
 */
#include "engine/desktop/ClipRegion.h"

#include <algorithm>

namespace engine {
namespace desktop {

ClipRegion disjointUnion(const std::vector<PixelRect>& rects) {
    // Every rectangle edge becomes a grid line, so a cell is either wholly inside a rectangle or
    // wholly outside it. [0,4)x[0,2) and [2,6)x[0,2) give xs 0,2,4,6 and ys 0,2; all three cells
    // are covered and merge into {0,0,6,2}.
    std::vector<int> xs, ys;
    for (const PixelRect& r : rects) {
        if (r.empty()) continue;
        xs.push_back(r.x0), xs.push_back(r.x1);
        ys.push_back(r.y0), ys.push_back(r.y1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    ClipRegion out;
    // Grid cells covered by any rectangle, merged along each row band.
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        int runStart = 0;
        bool inRun = false;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            bool covered = false;
            for (const PixelRect& r : rects)
                if (!r.empty() && r.x0 <= xs[i] && xs[i + 1] <= r.x1 && r.y0 <= ys[j] && ys[j + 1] <= r.y1) {
                    covered = true;
                    break;
                }
            if (covered && !inRun) runStart = xs[i], inRun = true;
            if (!covered && inRun) out.push_back({runStart, ys[j], xs[i], ys[j + 1]}), inRun = false;
        }
        if (inRun) out.push_back({runStart, ys[j], xs.back(), ys[j + 1]});
    }
    return out;
}

ClipRegion intersect(const ClipRegion& a, const ClipRegion& b) {
    ClipRegion out;
    for (const PixelRect& p : a)
        for (const PixelRect& q : b) {
            PixelRect r{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1), std::min(p.y1, q.y1)};
            if (!r.empty()) out.push_back(r);
        }
    return out;
}

ClipRegion subtract(const ClipRegion& a, const ClipRegion& b) {
    ClipRegion current = a;
    for (const PixelRect& hole : b) {
        ClipRegion next;
        for (const PixelRect& r : current) {
            // Cutting {4,4,6,6} from {0,0,10,10} leaves {0,0,10,4}, {0,6,10,10}, {0,4,4,6} and
            // {6,4,10,6}. The side pieces span only the rows of the cut, which keeps them clear of
            // the full-width ones.
            PixelRect c{std::max(r.x0, hole.x0), std::max(r.y0, hole.y0), std::min(r.x1, hole.x1), std::min(r.y1, hole.y1)};
            if (c.empty()) {
                next.push_back(r);
                continue;
            }
            // Up to four pieces around the cut: above, below, left, right.
            if (r.y0 < c.y0) next.push_back({r.x0, r.y0, r.x1, c.y0});
            if (c.y1 < r.y1) next.push_back({r.x0, c.y1, r.x1, r.y1});
            if (r.x0 < c.x0) next.push_back({r.x0, c.y0, c.x0, c.y1});
            if (c.x1 < r.x1) next.push_back({c.x1, c.y0, r.x1, c.y1});
        }
        current.swap(next);
    }
    return current;
}

} // namespace desktop
} // namespace engine
