/*
 * Gives adapters their default name and passes their main-thread work on to SDKManager.
 */
#include "common/Runtime/SDK/SDKBase.h"

#include <typeinfo>

#include "common/Runtime/SDK/SDKManager.h"
#include "host/base/TypeName.h"

namespace Qor {

std::string SDKBase::Name() const {
    return TypeSimpleName();
}

std::string SDKBase::TypeSimpleName() const {
    // SDKBase has virtual methods, so typeid yields the derived adapter's type.
    return Host::ShortTypeNameOf(typeid(*this));
}

void SDKBase::RunOnMainThread(SDKAction action) {
    SDKManager::RunOnMainThread(std::move(action));
}

}  // namespace Qor
