#include "common/Runtime/SDK/SDKBase.h"

#include <typeinfo>

#include "common/Runtime/SDK/SDKManager.h"
#include "host/base/TypeName.h"

namespace Qor {

std::string SDKBase::Name() const {
    return TypeSimpleName();
}

std::string SDKBase::TypeSimpleName() const {
    const std::string full = Host::TypeNameOf(typeid(*this));
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void SDKBase::RunOnMainThread(SDKAction action) {
    SDKManager::RunOnMainThread(std::move(action));
}

}  // namespace Qor
