/*
 * Finds the camera for a pointer's press and current hit through the raycaster stored in each
 * result, or null without one.
 */
#include "host/ui/PointerEventData.h"

#include "host/ui/GraphicRaycaster.h"

namespace Host {

namespace {
const Camera* CameraOf(const RaycastResult& r) {
    return r.module ? r.module->eventCamera() : nullptr;
}
}  // namespace

const Camera* PointerEventData::pressEventCamera() const {
    return CameraOf(pointerPressRaycast);
}

const Camera* PointerEventData::enterEventCamera() const {
    return CameraOf(pointerCurrentRaycast);
}

}  // namespace Host
