// Vyn::Utils::VYNLifeCycleDelegator: the component on the persistent object "VYN Life Cycle
// Delegator" whose one duty is to flush the services client's log file cache when the app quits
// (with collection on). CheckInstance finds or makes it once per running host. Main thread.
#pragma once

#include "host/object/Component.h"

namespace Vyn::Utils {

class VYNLifeCycleDelegator : public Host::Behaviour {
public:
    static constexpr const char* kObjectName = "VYN Life Cycle Delegator";

    // Adopts the component of an object of that name, or makes the object; logs
    // "VYNLifeCycleDelegator Instance Created!" the first time. A failure is logged and the next
    // call tries again.
    static void CheckInstance();
    // The component once found or made, while it lives.
    static VYNLifeCycleDelegator* Instance();
    static bool IsCreated();

protected:
    void OnApplicationQuit() override;
};

}  // namespace Vyn::Utils
