// Plane geometry helpers of services/Helpers.h.
#include "services/Helpers.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"

#include <cmath>

namespace {
// Both angle helpers convert radians to degrees with this constant, and computePointsByRadius uses
// it the other way round.
const float kPi = 3.14159265358979323846f;

float dot(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.x + a.y * b.y; }
} // namespace

// atan2 of the cross and dot products needs no normalised vectors, since both lengths cancel. The
// factor is negative to make clockwise positive: a = (1, 0), b = (0, 1) gives atan2(1, 0) = 90
// degrees, returned as -90.
float getAngle(const engine::Vec2& a, const engine::Vec2& b) {
    return std::atan2(a.x * b.y - b.x * a.y, a.x * b.x + b.y * a.y) * -180.f / kPi;
}

float getDirectionByVector(const engine::Vec2& v) { return std::atan2(v.y, v.x) * -180.f / kPi; }

float getDistance(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) {
    const float length = (b - a).length();
    if (length == 0.f) return (p - a).length(); // no line: distance to the point
    // The cross product is the area spanned by a-p and a-b; dividing by the base leaves the
    // height. For p = (0, 3), a = (0, 0), b = (4, 0) that is 12 / 4 = 3.
    return std::fabs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / length;
}

float distanse_pointToLineSegment(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& p) {
    const engine::Vec2 ab = b - a;
    const float lengthSq = dot(ab, ab);
    if (lengthSq == 0.f) return (p - a).length(); // the segment is a point
    // Position of p's projection along the segment, 0 at a and 1 at b. With a = (0, 0), b = (10,
    // 0), p = (5, 2) it is 50 / 100 = 0.5, and the distance is 2.
    const float t = dot(p - a, ab) / lengthSq;
    if (t < 0.f || t > 1.f) return 1e37f;
    return (p - (a + ab * t)).length();
}

engine::FiniteTimeAction* createRouteAction(std::vector<engine::Vec2> points, float speed) {
    std::vector<engine::FiniteTimeAction*> moves;
    if (speed > 0.f) {
        for (size_t i = 1; i < points.size(); ++i) {
            // Time in proportion to leg length keeps the speed even: 100 units at speed 50 take 2
            // seconds. No move leads to points[0], so the first leg keeps that speed only if the
            // node already stands there.
            const float duration = (points[i] - points[i - 1]).length() / speed;
            moves.push_back(engine::MoveTo::create(duration, points[i]));
        }
    }
    if (moves.empty()) return engine::DelayTime::create(0.f);
    return engine::Sequence::createWithVector(moves);
}

void computePointsByRadius(std::vector<engine::Vec2>& points, float radius, unsigned count, float startAngle) {
    points.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // Dividing the full turn by count keeps the last point off the first: four points from 0
        // degrees lie at 0, 90, 180 and 270. A count of zero never reaches this division.
        const float angle = startAngle * kPi / 180.f + (2.f * kPi / static_cast<float>(count)) * static_cast<float>(i);
        points[i] = engine::Vec2(std::cos(angle) * radius, std::sin(angle) * radius);
    }
}

engine::Vec2 getRandPointInPlace(const engine::Vec2& center, float radius) {
    // Scaling by 2^-31 turns the draw into a fraction of a full turn; a draw of 2^30 becomes 0.5,
    // the angle pi.
    const float angle = static_cast<float>(engine::random::cRand()) * std::ldexp(1.f, -31) * kPi * 2.f;
    return center + engine::Vec2(std::cos(angle), std::sin(angle)) * radius;
}
