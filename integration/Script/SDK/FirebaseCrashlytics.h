// Qor::FirebaseCrashlytics: the crash-report adapter. It waits for the app-platform SDK's
// dependency check, then lets the app write report lines, exceptions and custom keys, and tags the
// reports with the device id, the render quality and the player whenever the context carries a
// player. Main thread (the check's answer is moved there).
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "common/Runtime/SDK/SDKBase.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "host/base/Lifetime.h"
#include "integration/Script/SDK/ISDKInfoProvider.h"

namespace Qor {

class FirebaseCrashlytics : public SDKBase, public ISDKContextChanged {
public:
    void Init(const std::shared_ptr<ISDKContext>& context) override;
    void OnContextChanged(const std::shared_ptr<ISDKContext>& context) override;

    // Set once the dependency check reported the SDK usable.
    bool Initialized() const { return m_Initialized; }

    void Log(const std::string& message);
    void LogException(const std::exception& exception);
    // Throws std::invalid_argument for an empty key or a missing value, even before the SDK is ready.
    void SetCustomKey(const std::string& key, const std::optional<std::string>& value);

    // The guard of this adapter: callbacks bound to it (Host::Bind) do nothing once it has gone.
    Host::WeakGuard Lifeline() const { return m_Lifetime.Guard(); }

private:
    void SetCrashlytics();

    bool m_Initialized = false;
    std::shared_ptr<ISDKInfoProvider> m_Provider;
    // Queued work reaches the adapter only while it lives.
    Host::Lifetime m_Lifetime;
};

}  // namespace Qor
