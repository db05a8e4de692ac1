// CameraView: keeps the footprint of its object's camera view on the ground plane (the four
// viewport corners and the centre, see CameraTools::GetPlaneCorners), for code that needs the
// visible stretch of ground. Main thread.
#pragma once

#include <vector>

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {
class Camera;
class Transform;
}  // namespace Host

class CameraView : public Host::Behaviour {
public:
    // corners[0..3]: viewport (0,0), (1,0), (1,1), (0,1); corners[4]: the centre. Empty until the
    // first frame; entries past a ray that misses the ground keep their earlier values.
    const std::vector<Host::Vector3>& Corners() const { return corners_; }

    // Drawing the footprint is left to editor tooling; in the app this does nothing.
    void DrawInEditor() const {}

protected:
    void Start() override;
    void Update() override;

private:
    void ComputeCorners();

    Host::Ref<Host::Camera> camera_;
    Host::Ref<Host::Transform> transform_;
    // The pose taken before the first frame. It is never renewed, so once the camera has left it
    // the footprint is worked out again every frame.
    Host::Vector3 position_;
    Host::Vector3 eulerAngles_;
    std::vector<Host::Vector3> corners_;

    HOST_REFLECTED;
};
