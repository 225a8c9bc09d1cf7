#pragma once
#include <cmath>

namespace platform {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// (x, y, width, height) in points from the top left corner of the containing view.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// A view's transform about its centre, kept as its parts (scale, then rotation, then
// translation) so that a rotation by 2*pi stays a full turn and animates as one. The game only
// scales and rotates; composing keeps the parts.
struct Transform {
    double sx = 1, sy = 1, angle = 0, tx = 0, ty = 0;
    bool operator==(const Transform&) const = default;

    static Transform identity() { return {}; }
    static Transform scale(double x, double y) { return {x, y, 0, 0, 0}; }
    static Transform rotation(double radians) { return {1, 1, radians, 0, 0}; }
    static Transform translation(double x, double y) { return {1, 1, 0, x, y}; }
    // CGAffineTransformRotate(t, a) / CGAffineTransformScale(t, x, y): the parts add up.
    Transform rotated(double radians) const { Transform t = *this; t.angle += radians; return t; }
    Transform scaled(double x, double y) const { Transform t = *this; t.sx *= x; t.sy *= y; return t; }
    Point apply(Point p) const {
        const double x = p.x * sx, y = p.y * sy;
        const double c = std::cos(angle), s = std::sin(angle);
        return {c * x - s * y + tx, s * x + c * y + ty};
    }
    bool isIdentity() const { return *this == Transform{}; }
    static Transform lerp(const Transform& from, const Transform& to, double t) {
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        return {mix(from.sx, to.sx), mix(from.sy, to.sy), mix(from.angle, to.angle),
                mix(from.tx, to.tx), mix(from.ty, to.ty)};
    }
};

// Maps points of one view's coordinate space to the window's: a general 2-D affine matrix
// (x' = a*x + c*y + tx, y' = b*x + d*y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Affine&) const = default;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // First `inner`, then this.
    Affine after(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,
                a * inner.c + c * inner.d, b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    Affine inverted() const {
        const double det = a * d - b * c;
        if (det == 0) return {};
        return {d / det, -b / det, -c / det, a / det,
                (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // Scales without turning or mirroring, so a rectangle stays an upright rectangle.
    bool isUpright() const { return b == 0 && c == 0 && a > 0 && d > 0; }
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    double angle() const { return std::atan2(b, a); }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
    static Color clear() { return {0, 0, 0, 0}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    // "#rrggbb" or "#rrggbbaa"; anything else gives clear.
    static Color fromHex(const char* hex);
};

} // namespace platform
