/*
 * Forwards updates and the app's focus and pause changes to SDKManager's static methods, one call
 * each.
 */
#include "common/Runtime/SDK/SDKBehaviour.h"

#include "common/Runtime/SDK/SDKManager.h"

namespace Qor {

void SDKBehaviour::Update() {
    SDKManager::UpdateAdapters();
}
void SDKBehaviour::OnApplicationFocus(bool focused) {
    SDKManager::OnApplicationFocus(focused);
}
void SDKBehaviour::OnApplicationPause(bool paused) {
    SDKManager::OnApplicationPause(paused);
}

}  // namespace Qor
