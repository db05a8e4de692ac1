#include "core/Runtime/Utils/CameraView.h"

#include "core/Runtime/Utils/CameraTools.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"

const Host::TypeRegistration CameraView::reflection_ =
    Host::RegisterType<CameraView>("CameraView").Base<Host::Behaviour>();

namespace {
bool Differs(Host::Vector3 a, Host::Vector3 b) {
    return (a - b).SqrMagnitude() >= 1e-10f;
}
}  // namespace

void CameraView::Start() {
    camera_ = gameObject()->GetComponent<Host::Camera>();
    transform_ = transform();
    position_ = transform_->position();
    eulerAngles_ = transform_->eulerAngles();
    ComputeCorners();
}

void CameraView::Update() {
    Host::Transform* t = transform_.Get();
    if (!t) return;
    if (Differs(t->position(), position_) || Differs(t->eulerAngles(), eulerAngles_)) ComputeCorners();
}

void CameraView::ComputeCorners() {
    // Without a camera there is no view to project; the corners stay as they are.
    if (const Host::Camera* camera = camera_.Get())
        Qor::CameraTools::GetPlaneCorners(Host::Vector3::up(), Host::Vector3::zero(), camera, corners_);
}
