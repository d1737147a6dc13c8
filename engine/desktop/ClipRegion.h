#pragma once
// A clip region in target pixels: a list of disjoint integer rectangles. Clipping
// nodes narrow the region to their stencil's rectangles (or cut those out when
// inverted); content is drawn once per rectangle, so the pieces must never overlap.

#include <vector>

namespace engine {
namespace desktop {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open: [x0, x1) x [y0, y1)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

using ClipRegion = std::vector<PixelRect>;

// The union of possibly overlapping rectangles as disjoint ones.
ClipRegion disjointUnion(const std::vector<PixelRect>& rects);
// Both inputs disjoint; the result is disjoint.
ClipRegion intersect(const ClipRegion& a, const ClipRegion& b);
// a minus b (both disjoint); the result is disjoint.
ClipRegion subtract(const ClipRegion& a, const ClipRegion& b);

} // namespace desktop
} // namespace engine
