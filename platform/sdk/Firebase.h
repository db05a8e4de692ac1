// Platform::Firebase: a stand-in for the app-platform SDK the analytics and crash adapters use: its
// dependency check, default app, analytics events, consent, analytics instance id and crash
// reports. Nothing is sent anywhere: every call is recorded for tests, which script the check's
// status and the instance id. Completions come on the SDK worker thread (SdkThread). Any thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::Firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableOther,
};
HOST_ENUM_NAMES(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                UnavailablePermission, UnavailableUpdating, UnavailableOther);

enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
HOST_ENUM_NAMES(ConsentType, AdStorage, AnalyticsStorage, AdUserData, AdPersonalization);
enum class ConsentStatus { Granted, Denied };
HOST_ENUM_NAMES(ConsentStatus, Granted, Denied);

// One named event parameter: a text or a number.
struct Parameter {
    std::string name;
    std::variant<std::string, double> value;
    bool operator==(const Parameter&) const = default;
};

class FirebaseApp {
public:
    using CheckDone = std::function<void(DependencyStatus)>;
    // Starts a dependency check; `done` gets its status on the worker thread.
    static void CheckAndFixDependenciesAsync(CheckDone done);
    // The default app, made by the first check that found the dependencies available; else null.
    static FirebaseApp* DefaultInstance();
};

class Analytics {
public:
    using IdDone = std::function<void(std::optional<std::string> id, std::string error)>;
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, double parameterValue);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
    // Asks for the analytics instance id; `done` gets it (or an error) on the worker thread, or is
    // never called while the stand-in holds no answer.
    static void GetAnalyticsInstanceIdAsync(IdDone done);
};

class Crashlytics {
public:
    static void Log(const std::string& message);
    static void LogException(const std::string& typeName, const std::string& message);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void SetUserId(const std::string& id);
};

// What the stand-in answers and what it was asked, for tests.
class FirebaseStandIn {
public:
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
        bool operator==(const Event&) const = default;
    };
    struct CrashCall {
        // "Log", "LogException", "SetCustomKey" or "SetUserId".
        std::string call;
        std::string first;
        std::string second;
        bool operator==(const CrashCall&) const = default;
    };

    // Forgets the script, the records and the default app; stops the worker first.
    static void Reset();
    // The status later checks report (Available unless scripted).
    static void SetDependencyStatus(DependencyStatus status);
    // While held, checks wait until Release; a release completes them all on the worker.
    static void HoldChecks(bool hold);
    static int ChecksStarted();
    // The instance id answered; none: the request is never answered. `error` answers with an error.
    static void SetInstanceId(std::optional<std::string> id, std::string error = {});
    static std::vector<Event> Events();
    static std::vector<std::map<ConsentType, ConsentStatus>> Consents();
    static std::vector<CrashCall> CrashlyticsCalls();
};

}  // namespace Platform::Firebase
