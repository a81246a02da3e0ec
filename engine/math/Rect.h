// Rect: an axis-aligned rectangle by its corner (x, y) and its width and height, in whatever
// units the user works in (screen pixels with y up, texture pixels, UV space).
// Contains includes the min edges and excludes the max edges, so tiling rectangles never both
// contain a point on their shared edge. Overlaps requires an overlap of positive area.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;       // left edge (minimum x)
    float y = 0.0f;       // bottom edge (minimum y)
    float width = 0.0f;   // size along x
    float height = 0.0f;  // size along y

    // ---- Construction ----------------------------------------------------------------------

    // The empty rectangle at the origin.
    constexpr Rect() = default;
    // The rectangle with corner (x, y) and the given size.
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    // The rectangle with corner `position` and the given size.
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // The rectangle spanning xMin..xMax and yMin..yMax.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // ---- Reading ---------------------------------------------------------------------------

    constexpr float XMin() const { return width >= 0.0f ? x : x + width; }    // smaller x edge
    constexpr float XMax() const { return width >= 0.0f ? x + width : x; }    // larger x edge
    constexpr float YMin() const { return height >= 0.0f ? y : y + height; }  // smaller y edge
    constexpr float YMax() const { return height >= 0.0f ? y + height : y; }  // larger y edge
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }                // smaller corner
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }                // larger corner
    constexpr Vector2 Position() const { return {x, y}; }                    // (x, y)
    constexpr Vector2 Size() const { return {width, height}; }               // (width, height)
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }  // middle point

    // ---- Tests -----------------------------------------------------------------------------

    // True when the point lies inside: min edges included, max edges excluded.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    // True when the two rectangles share an area larger than zero.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }
};

// Exact equality of the four fields.
constexpr bool operator==(const Rect& p, const Rect& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}
// Some field differs.
constexpr bool operator!=(const Rect& p, const Rect& q) { return !(p == q); }

} // namespace engine
