// Qor::UI::Utility: points between a transform's local space and world space. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Transform.h"

namespace Qor::UI {

class Utility {
public:
    // A transform's map of points (local to world, or back) taken once, for many points: both are
    // affine, so the images of the origin and the three axes give every point.
    struct PointMap {
        Host::Vector3 origin, x, y, z;
        static PointMap ToWorld(const Host::Transform& t) {
            return From(t.TransformPoint({}), t.TransformPoint({1, 0, 0}), t.TransformPoint({0, 1, 0}),
                        t.TransformPoint({0, 0, 1}));
        }
        static PointMap ToLocal(const Host::Transform& t) {
            return From(t.InverseTransformPoint({}), t.InverseTransformPoint({1, 0, 0}),
                        t.InverseTransformPoint({0, 1, 0}), t.InverseTransformPoint({0, 0, 1}));
        }
        Host::Vector3 operator()(Host::Vector3 p) const { return origin + x * p.x + y * p.y + z * p.z; }

    private:
        static PointMap From(Host::Vector3 o, Host::Vector3 px, Host::Vector3 py, Host::Vector3 pz) {
            return PointMap{o, px - o, py - o, pz - o};
        }
    };

    static Host::Vector3 TransformPoint2World(const Host::Transform& t, Host::Vector3 point) {
        return t.TransformPoint(point);
    }
    static Host::Vector3 TransformWorld2Point(const Host::Transform& t, Host::Vector3 point) {
        return t.InverseTransformPoint(point);
    }
};

}  // namespace Qor::UI
