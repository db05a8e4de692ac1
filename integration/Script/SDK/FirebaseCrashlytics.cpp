/*
 * Holds back crash reporting until the dependency check has passed. Init starts the check, its
 * answer is queued to the main thread, and there m_Initialized opens Log, LogException and
 * SetCustomKey, which until then write an error line instead. SetCrashlytics is reached from two
 * sides, a context change and a passed check, so the order in which the two arrive does not
 * matter.
 */
#include "integration/Script/SDK/FirebaseCrashlytics.h"

#include <stdexcept>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/TypeName.h"
#include "host/device/PlatformKind.h"
#include "integration/Script/Analytics/FirebaseGlobal.h"
#include "integration/Script/SDK/IAppInfoProvider.h"
#include "platform/sdk/Firebase.h"

namespace Qor {

namespace {
constexpr const char* kNotInitialized = "Firebase crashlytics has not been initialized yet";
}  // namespace

// The guard is taken here and travels with the check's callback into Host::Bind. The outer lambda
// only hands `this` on; members are touched in the bound inner one, which does nothing once the
// adapter has gone.
void FirebaseCrashlytics::Init(const std::shared_ptr<ISDKContext>& /*context*/) {
    if (Host::Platform::IsEditor()) return;
    FirebaseGlobal::CheckDependenciesAsync([this, alive = Lifeline()](Platform::Firebase::DependencyStatus status) {
        SDKManager::RunOnMainThread(
            SDKAction(Host::Bind(alive,
                                 [this](const Host::Any& data) {
                                     // The type named here must be exactly that of the status
                                     // queued with the action, or any_cast throws
                                     // std::bad_any_cast.
                                     const auto result = std::any_cast<Platform::Firebase::DependencyStatus>(data);
                                     if (result != Platform::Firebase::DependencyStatus::Available) {
                                         D::Error("Could not resolve all Firebase dependencies: {0}", result);
                                         return;
                                     }
                                     m_Initialized = true;
                                     // A player context may have come before the check's answer.
                                     // The null test is needed because SetCrashlytics dereferences
                                     // m_Provider.
                                     if (m_Provider) SetCrashlytics();
                                     if (D* d = D::I())
                                         DExtensions::Log(*d, "Firebase Crashlytics initialized", "Init");
                                 }),
                      status));
    });
}

// A context without a player side leaves the earlier provider and its tags in place.
void FirebaseCrashlytics::OnContextChanged(const std::shared_ptr<ISDKContext>& context) {
    auto provider = std::dynamic_pointer_cast<ISDKInfoProvider>(context);
    if (!provider) return;
    m_Provider = std::move(provider);
    SetCrashlytics();
}

// Needs a non-null m_Provider. The tags are copies of the values at this moment, so a later change
// shows only after another call.
void FirebaseCrashlytics::SetCrashlytics() {
    // The device id is the app side's; a player context without it tags the player only.
    if (const auto* app = dynamic_cast<const IAppInfoProvider*>(m_Provider.get())) {
        const std::string udid = app->UDID();
        Host::Log::Info("Set crashlytics: " + udid);
        Platform::Firebase::Crashlytics::SetUserId(udid);
    }
    Platform::Firebase::Crashlytics::SetCustomKey("quality", Host::Format("{0}", GameQuality::Quality()));
    Platform::Firebase::Crashlytics::SetCustomKey("player_id", std::to_string(m_Provider->PlayerID()));
    Platform::Firebase::Crashlytics::SetCustomKey("server_id", std::to_string(m_Provider->ServerID()));
}

void FirebaseCrashlytics::Log(const std::string& message) {
    if (Host::Platform::IsEditor()) return;
    if (m_Initialized)
        Platform::Firebase::Crashlytics::Log(message);
    else
        D::Error(kNotInitialized);
}

// typeid on the reference gives the thrown object's own type: a std::runtime_error is not reported
// as std::exception.
void FirebaseCrashlytics::LogException(const std::exception& exception) {
    if (Host::Platform::IsEditor()) return;
    if (m_Initialized)
        Platform::Firebase::Crashlytics::LogException(Host::TypeNameOf(typeid(exception)), exception.what());
    else
        D::Error(kNotInitialized);
}

// In the editor even a bad argument passes silently, since that return comes first. A present but
// empty value is accepted.
void FirebaseCrashlytics::SetCustomKey(const std::string& key, const std::optional<std::string>& value) {
    if (Host::Platform::IsEditor()) return;
    if (key.empty()) throw std::invalid_argument("Custom key can not be empty");
    if (!value) throw std::invalid_argument("value");
    if (m_Initialized)
        Platform::Firebase::Crashlytics::SetCustomKey(key, *value);
    else
        D::Error(kNotInitialized);
}

}  // namespace Qor
