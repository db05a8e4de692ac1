/*
 * Registers the surface settings for reflection and merges two touching sides' values into one.
 */
#include "host/physics/PhysicMaterial.h"

#include <algorithm>

#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kMaterial = RegisterType<PhysicMaterial>("Host.PhysicMaterial")
                                       .Module("Host")
                                       .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
                                       .Field("staticFriction", &PhysicMaterial::staticFriction)
                                       .Field("bounciness", &PhysicMaterial::bounciness)
                                       .Field("frictionCombine", &PhysicMaterial::frictionCombine)
                                       .Field("bounceCombine", &PhysicMaterial::bounceCombine);
}  // namespace

float PhysicMaterial::Combined(float a, Combine ra, float b, Combine rb) {
    // The numeric order of Combine is its priority, so renumbering the enum would change results.
    // Average with 0.6 against Multiply with 0.5 gives 0.3, whichever side comes first.
    switch (std::max(ra, rb)) {
        case Combine::Minimum: return std::min(a, b);
        case Combine::Multiply: return a * b;
        case Combine::Maximum: return std::max(a, b);
        // Leaves for the mean below, which also serves when the larger value names no rule.
        case Combine::Average: break;
    }
    return (a + b) * 0.5f;
}

}  // namespace Host
