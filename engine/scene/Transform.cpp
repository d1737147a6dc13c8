/*
 * Bounds a transformed rectangle by mapping its four corners and taking the smallest and largest
 * coordinates.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

Rect Transform::applyRect(const Rect& r) const {
    Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    // All four are compared because rotation or a negative scale can make any corner extreme.
    float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
