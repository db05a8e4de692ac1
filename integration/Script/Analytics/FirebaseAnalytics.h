// Qor::FirebaseAnalytics: the app-platform SDK's analytics for the app: started after a
// successful dependency check, the user's ad and analytics consent handed over once per
// installation and again whenever it changes, events (plain, with one number, purchases) and the analytics instance id
// with the consent flags. Main thread (the check's answer is moved there).
#pragma once

#include <optional>
#include <string>

#include "host/base/CancellationToken.h"
#include "host/routine/Task.h"
#include "integration/Script/SDK/IPurchaseInfo.h"
#include "platform/sdk/Firebase.h"
#include "services/Runtime/Auth/ADPermissionsUtil.h"

namespace Qor {

class FirebaseAnalytics {
public:
    // The preference set once the consent has been handed to the SDK.
    static constexpr const char* AdsPermissionsFlagKey = "AdsPermissionsFlag";
    // The consent flags last handed to the SDK: a consent given again with other flags reaches it.
    static constexpr const char* AdsPermissionsGivenKey = "AdsPermissionsGiven";

    // The SDK's app, null until a check reported the dependencies available.
    static Platform::Firebase::FirebaseApp* FirebaseApp();
    static bool DebugModeFirebase();

    static void Init(bool debugMode);
    // Kept; applied at once when the SDK is ready, else when it becomes ready. The SDK keeps a
    // consent itself, so flags equal to the ones last handed over are not handed over again.
    static void SetConsent(Vyn::Utils::ADPermissionType permissions);
    // The instance id ("" when it fails or takes over 2 s of frame time) with "##" and the consent
    // flags appended when consent was given.
    static Host::Task<std::string> GetFirebaseInstanceID(Host::CancellationToken cancellation = {});

    static void TraceEvent(const std::string& name);
    static void TraceEvent(const std::string& name, const std::string& parameterName, double parameterValue);
    // Logs the event `count` times with the currency, value and price parameters.
    static void TracePurchase(const std::string& eventName, const std::string& currency, float price, int count);
    static void TraceEvent(const std::string& name, const IPurchaseInfo& info);

    // A debug line, only in debug mode.
    static void Log(const std::string& msg);
    // "1##0##1##0": the bits 1, 2, 4 and 8 in this order.
    static std::string FormatPermissionsBIText(Vyn::Utils::ADPermissionType permissions);
    static int AdPermissionToInt(Vyn::Utils::ADPermissionType flags, Vyn::Utils::ADPermissionType flag);
    static void InitiateOnDeviceConversionMeasurementWithEmailAddress(const std::string& emailAddress);
};

}  // namespace Qor
