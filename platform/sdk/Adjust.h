// Platform::Adjust: a stand-in for the attribution SDK: its start with a configuration, the ADID
// request, event tracking, global callback parameters and pause/resume. Nothing is sent anywhere:
// calls are recorded for tests, which script the ADID and report attributions. The ADID answer and
// the attribution callback come on the SDK worker thread (SdkThread). Any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::Adjust {

enum class Environment { Sandbox, Production };
HOST_ENUM_NAMES(Environment, Sandbox, Production);
enum class LogLevel { Verbose, Suppress };
HOST_ENUM_NAMES(LogLevel, Verbose, Suppress);

struct Attribution {
    std::string adid{};
    std::string network{};
    std::string adgroup{};
    std::string campaign{};
    std::string creative{};
    std::string clickLabel{};
    std::string trackerName{};
    std::string trackerToken{};
};

struct Config {
    std::string appToken;
    Environment environment = Environment::Production;
    bool allowSuppressLogLevel = false;
    LogLevel logLevel = LogLevel::Suppress;
    bool sendInBackground = false;
    std::function<void(const Attribution&)> attributionChanged;
    std::string fbAppId;
    std::string externalDeviceId;
};

struct Event {
    std::string token{};
    std::vector<std::pair<std::string, std::string>> callbackParameters{};
    std::optional<double> revenue{};
    std::string currency{};
};

class Sdk {
public:
    static void Start(Config config);
    // `done` gets the ADID once, on the worker thread, when one is scripted (now or later).
    static void GetAdid(std::function<void(std::string)> done);
    static void TrackEvent(Event event);
    static void AddGlobalCallbackParameter(const std::string& key, const std::string& value);
    static void OnPause();
    static void OnResume();
};

class AdjustStandIn {
public:
    static void Reset();
    // Answers the ADID requests waiting and later ones.
    static void SetAdid(std::string adid);
    // Hands `attribution` to the started configuration's callback on the worker thread; false when
    // the SDK was not started.
    static bool ReportAttribution(Attribution attribution);
    static int StartCount();
    // The configuration of the last start.
    static std::optional<Config> Started();
    static std::vector<Event> Events();
    static std::vector<std::pair<std::string, std::string>> GlobalParameters();
    // "pause" and "resume" in the order they came.
    static std::vector<std::string> Lifecycle();
};

}  // namespace Platform::Adjust
