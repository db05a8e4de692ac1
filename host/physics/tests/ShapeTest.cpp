/*
 * Checks the overlap test for pairs of boxes and capsules, with shapes built directly and no host
 * running. Most rows sit 0.05 to 0.1 m to either side of contact, so a small error in the geometry
 * flips a result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/base/Quaternion.h"
#include "host/physics/WorldShape.h"

namespace {

using namespace Host;

// Rotating the three unit vectors by one quaternion keeps them unit length and at right angles, as
// the shape's axes have to be.
WorldShape Box(Vector3 center, Vector3 half, float yawDeg = 0.0f) {
    const Quaternion q = Quaternion::Euler(0, yawDeg, 0);
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    return WorldShape::Box(center, axes, half);
}

// The base is the lower end of the core segment, not the lowest point: the volume runs from radius
// below it to radius above its upper end. A base at 0 with length 2 and radius 0.5 covers y from
// -0.5 to 2.5, which leaves 0.1 m to a capsule based at 3.1.
WorldShape Upright(Vector3 base, float length, float radius) {
    return WorldShape::Capsule(base, base + Vector3::up() * length, radius);
}

// The pairs the physics step tests; spheres against each shape are covered through the queries.
TEST(ShapeTest, Overlaps) {
    const float diag = std::sqrt(2.0f);  // half diagonal of a unit-half box turned 45 degrees
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlaps;
    };
    // Exact contact counts as overlap (boxes of half size 1, centres 2 apart). The crossed bars
    // have no corner inside each other, and the capsule through the box has both ends outside it,
    // so testing corners or end points alone would miss them.
    const Case cases[] = {
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), true},
        {"a turned box's corner short of a face", Box({0, 0, 0}, {1, 1, 1}),
         Box({1 + diag + 0.05f, 0, 0}, {1, 1, 1}, 45), false},
        {"a turned box's corner in a face", Box({0, 0, 0}, {1, 1, 1}), Box({1 + diag - 0.05f, 0, 0}, {1, 1, 1}, 45),
         true},
        {"boxes crossed edge to edge", Box({0, 0, 0}, {3, 0.2f, 0.2f}), Box({0, 0, 0}, {3, 0.2f, 0.2f}, 90), true},
        {"capsules side by side", Upright({0, 0, 0}, 2, 0.5f), Upright({1.05f, 1, 0}, 2, 0.5f), false},
        {"capsules touching along their sides", Upright({0, 0, 0}, 2, 0.5f), Upright({0.95f, 1, 0}, 2, 0.5f), true},
        {"capsules end over end", Upright({0, 0, 0}, 2, 0.5f), Upright({0, 3.1f, 0}, 2, 0.5f), false},
        {"capsule lying across a box top", Box({0, 0, 0}, {1, 1, 1}),
         WorldShape::Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.5f), true},
        {"capsule lying above a box top", Box({0, 0, 0}, {1, 1, 1}),
         WorldShape::Capsule({-3, 1.6f, 0}, {3, 1.6f, 0}, 0.5f), false},
        {"capsule through a box", Box({0, 0, 0}, {1, 1, 1}), WorldShape::Capsule({0, -5, 0}, {0, 5, 0}, 0.1f), true},
        {"capsule near a turned box's edge", Box({0, 0, 0}, {1, 1, 1}, 45), Upright({diag + 0.45f, -1, 0}, 2, 0.5f),
         true},
        {"capsule clear of a turned box's edge", Box({0, 0, 0}, {1, 1, 1}, 45), Upright({diag + 0.55f, -1, 0}, 2, 0.5f),
         false},
        {"empty overlaps nothing", WorldShape{}, Box({0, 0, 0}, {1, 1, 1}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shapes::Overlaps(c.a, c.b), c.overlaps) << c.what;
        // The answer must not depend on the order of the arguments, whichever kind comes first.
        EXPECT_EQ(Shapes::Overlaps(c.b, c.a), c.overlaps) << c.what << " (swapped)";
    }
}

}  // namespace
