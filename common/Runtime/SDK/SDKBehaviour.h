// Qor::SDKBehaviour: the component on "SDKRoot" that steps Qor::SDKManager's adapters every frame
// (their queued actions run at the frame's start) and forwards the app's focus and pause changes
// to it. Main thread.
#pragma once

#include "host/object/Component.h"

namespace Qor {

class SDKBehaviour : public Host::Behaviour {
protected:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace Qor
