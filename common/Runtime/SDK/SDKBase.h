// Qor::SDKBase: the base of every app-side service adapter (analytics, crash reporting, sharing)
// that Qor::SDKManager starts, steps and forwards app events to. Main thread, except
// RunOnMainThread (any thread).
#pragma once

#include <memory>
#include <string>

#include "common/Runtime/SDK/ISDKContext.h"
#include "common/Runtime/SDK/SDKAction.h"

namespace Qor {

class SDKBase {
public:
    virtual ~SDKBase() = default;

    // The start-up rank: lower starts first.
    virtual int Order() const { return 0; }
    // The simple name of the adapter's type unless overridden.
    virtual std::string Name() const;
    virtual void Init(const std::shared_ptr<ISDKContext>& /*context*/) {}
    virtual void Update() {}
    virtual void Release() {}

    // Hands `action` to the main thread (Qor::SDKManager::RunOnMainThread). Any thread.
    static void RunOnMainThread(SDKAction action);

    // The simple name of the runtime type (no namespace).
    std::string TypeSimpleName() const;
};

}  // namespace Qor
