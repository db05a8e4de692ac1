#include "common/Runtime/SDK/SDKBehaviour.h"

#include "common/Runtime/SDK/SDKManager.h"

namespace Qor {

void SDKBehaviour::Update() {
    SDKManager::Update();
}
void SDKBehaviour::OnApplicationFocus(bool focused) {
    SDKManager::OnApplicationFocus(focused);
}
void SDKBehaviour::OnApplicationPause(bool paused) {
    SDKManager::OnApplicationPause(paused);
}

}  // namespace Qor
