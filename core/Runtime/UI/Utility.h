// Qor::UI::Utility: points between a transform's local space and world space. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Transform.h"

namespace Qor::UI {

class Utility {
public:
    static Host::Vector3 TransformPoint2World(const Host::Transform& t, Host::Vector3 point) {
        return t.TransformPoint(point);
    }
    static Host::Vector3 TransformWorld2Point(const Host::Transform& t, Host::Vector3 point) {
        return t.InverseTransformPoint(point);
    }
};

}  // namespace Qor::UI
