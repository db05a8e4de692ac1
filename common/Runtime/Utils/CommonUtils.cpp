#include "common/Runtime/Utils/CommonUtils.h"

#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace Qor {

std::vector<Host::RaycastResult> CommonUtils::recastAllResult;

void CommonUtils::TraverseSetLayer(Host::GameObject* obj, int layer) {
    obj->SetLayer(layer);
    for (Host::Transform* child : obj->transform()->children()) TraverseSetLayer(child->gameObject(), layer);
}

}  // namespace Qor
