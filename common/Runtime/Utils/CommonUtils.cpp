#include "common/Runtime/Utils/CommonUtils.h"

#include "core/Runtime/Common/CommonScene.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace Qor {

void CommonUtils::TraverseSetLayer(Host::GameObject* obj, int layer) { Common::TraverseSetLayer(obj, layer); }

}  // namespace Qor
