// Host::Rect: an axis-aligned rectangle by position (its minimum corner) and size. Any thread.
#pragma once

#include <algorithm>

#include "host/base/Vector2.h"

namespace Host {

// Width and height may be negative: the stored corner is then not the minimum one, and the edge
// accessors sort the two sides. With x = 10 and width = -4, xMin is 6 and xMax is 10.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // Swapped arguments yield a negative size, which the edge accessors put back in order.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return std::min(x, x + width); }
    float xMax() const { return std::max(x, x + width); }
    float yMin() const { return std::min(y, y + height); }
    float yMax() const { return std::max(y, y + height); }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // The minimum edges are inside, the maximum edges outside.
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // Strict comparisons: rectangles that merely share an edge, such as 0..10 and 10..20, do not
    // overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Compares the stored fields, so one area described from two different corners is unequal.
    bool operator==(const Rect&) const = default;
};

}  // namespace Host
