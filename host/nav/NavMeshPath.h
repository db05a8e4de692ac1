// Host::NavMeshPath: the corners of a path across the navigation mesh and how far it got.
// Filled by NavMesh::CalculatePath. Main thread.
#pragma once

#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"

namespace Host {

// Complete: reaches the target. Partial: ends at the reachable point nearest the target.
// Invalid: no path (an end off the mesh, or no mesh).
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };
HOST_ENUM_NAMES(NavMeshPathStatus, PathComplete, PathPartial, PathInvalid);

class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace Host
