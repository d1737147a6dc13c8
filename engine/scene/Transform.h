#pragma once
// A 2D affine transform: maps a point p to (a*x + c*y + tx, b*x + d*y + ty).
// Nodes compose these from position, rotation, scale and anchor; renderers
// receive the composed node-to-world transform.

#include "engine/base/Geometry.h"

namespace engine {

struct Transform {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (directions and sizes).
    Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (*this) after (inner): first inner, then this.
    Transform operator*(const Transform& inner) const {
        Transform r;
        r.a = a * inner.a + c * inner.b;
        r.b = b * inner.a + d * inner.b;
        r.c = a * inner.c + c * inner.d;
        r.d = b * inner.c + d * inner.d;
        r.tx = a * inner.tx + c * inner.ty + tx;
        r.ty = b * inner.tx + d * inner.ty + ty;
        return r;
    }

    // The inverse; a degenerate transform (zero scale) answers identity.
    Transform inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        Transform r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }

    // Axis-aligned bounds of a rectangle after this transform.
    Rect applyRect(const Rect& r) const;
};

} // namespace engine
