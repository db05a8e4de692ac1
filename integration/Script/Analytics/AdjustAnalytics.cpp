/*
 * Starts the Adjust SDK, sends events and purchases to it, and keeps the attribution it reports in
 * memory and in a small text file. Init must succeed first: until then the tracking calls send
 * nothing. The state belongs to the running engine, and the methods that use it do nothing or give
 * an empty result when there is none. Attribution reports are passed to the main thread, merged
 * into the stored info and saved when something changed; the ADID comes back through its own
 * locked box.
 */
#include "integration/Script/Analytics/AdjustAnalytics.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "common/Runtime/Utils/AndroidUtility.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Utf8.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/AdjustSettings.h"
#include "platform/android/AndroidException.h"
#include "platform/android/JavaClass.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Qor {

namespace {

// The attribution file is eight short lines; anything much larger is no such file.
constexpr std::size_t kMaxAttributionFile = 64 * 1024;

// The ADID arrives on the SDK's thread and is read on the main thread.
struct Adid {
    // Guards value; hold it for reading as well as for writing.
    std::mutex mutex;
    // Empty until the SDK has answered.
    std::optional<std::string> value;
};

struct State {
    explicit State(Host::EngineContext&) {}
    bool inited = false;
    // Shared so that the ADID callback can hold a weak reference: an answer that arrives after
    // this state is gone finds nothing to lock and is dropped.
    std::shared_ptr<Adid> adid = std::make_shared<Adid>();
    AdjustAnalytics::AdjustAttributionInfo info;
};
Host::EngineLocal<State> g_state;

// Does nothing when there is no D instance.
void DebugLine(const std::string& msg, std::string_view member) {
    if (D* d = D::I()) DExtensions::Log(*d, msg, member);
}

bool Inited() {
    const State* state = g_state.Get();
    return state && state->inited;
}

// The order here is the file's format: SaveAttribution writes the lines in it and LoadAttribution
// assigns them back by index. A changed order would put values from existing files into the wrong
// fields. The pointers lead into info and last only as long as it does.
std::vector<std::string*> Fields(AdjustAnalytics::AdjustAttributionInfo& info) {
    return {&info.adid,     &info.network,    &info.adgroup,     &info.campaign,
            &info.creative, &info.clickLabel, &info.trackerName, &info.trackerToken};
}

// One line of the file per field: a reported value with a line break would shift the fields that
// follow it when the file is read back.
std::string OneLine(std::string value) {
    // Each break becomes one space, so "a\r\nb" turns into "a", two spaces and "b".
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    return value;
}

// Merges a report into the stored info, field by field, and writes the file once at the end if
// anything differed.
void ApplyAttribution(const Platform::Adjust::Attribution& reported) {
    State* state = g_state.Get();
    if (!state) return;
    auto& info = state->info;
    const std::pair<std::string*, const std::string*> fields[] = {
        {&info.network, &reported.network},         {&info.adgroup, &reported.adgroup},
        {&info.campaign, &reported.campaign},       {&info.creative, &reported.creative},
        {&info.clickLabel, &reported.clickLabel},   {&info.trackerName, &reported.trackerName},
        {&info.trackerToken, &reported.trackerToken}};
    bool changed = false;
    // A field the SDK reports empty or unchanged keeps what is stored.
    for (const auto& [stored, value] : fields) {
        // Compared in its one-line form, the form that is stored; a raw value with a line break
        // would differ from the stored one at every report and save the file again.
        const std::string line = OneLine(*value);
        if (line.empty() || line == *stored) continue;
        *stored = line;
        changed = true;
    }
    if (changed) AdjustAnalytics::SaveAttribution();
}

}  // namespace

void AdjustAnalytics::Init(bool debugMode, const std::string& facebookAppID, const std::string& channelIdentifier) {
    State* state = g_state.Get();
    if (!state) return;
    if (state->inited) {
        DebugLine("Adjust has bee initialized already.", "Init");
        return;
    }
    const auto kind = Host::Platform::Kind();
    // Returns before inited is set, so on these two platforms the tracking calls keep taking their
    // not-initialised branch.
    if (kind == Host::PlatformKind::Editor || kind == Host::PlatformKind::WindowsPlayer) return;

    Platform::Adjust::Config config;
    config.appToken = QorConfig::AdjustSettings::AppToken();
    config.environment = debugMode ? Platform::Adjust::Environment::Sandbox : Platform::Adjust::Environment::Production;
    // Goes together with the Suppress level chosen on the next line for production.
    config.allowSuppressLogLevel = !debugMode;
    config.logLevel = debugMode ? Platform::Adjust::LogLevel::Verbose : Platform::Adjust::LogLevel::Suppress;
    config.sendInBackground = true;
    config.attributionChanged = [](const Platform::Adjust::Attribution& a) { AttributionChangedDelegate(a); };
    if (!facebookAppID.empty()) {
        config.fbAppId = facebookAppID;
        Host::Log::Info("adjustConfig.FbAppId ===========" + facebookAppID);
        DebugLine("[Meta Install Referrer] Set Facebook App ID: " + facebookAppID, "Init");
    }
    config.externalDeviceId = Vyn::Foundation::GetUDID();
    // Before Start, so that a newly reported attribution is merged over the stored one and the
    // older file cannot overwrite it.
    LoadAttribution();
    if (channelIdentifier == HuaweiChannel) ReadOaid();
    Platform::Adjust::Sdk::Start(std::move(config));
    Host::Log::Info("AdjustAnalytics Init ===========");
    std::weak_ptr<Adid> adid = state->adid;
    // The callback may run on another thread and after the engine is gone, so it captures just the
    // weak pointer and touches value only under the mutex.
    Platform::Adjust::Sdk::GetAdid([adid](std::string value) {
        Host::Log::Info("ADID retrieved: ===========" + value);
        if (auto box = adid.lock()) {
            std::lock_guard lock(box->mutex);
            box->value = std::move(value);
        }
    });
    state->inited = true;
    DebugLine("Adjust initialize succeed.", "Init");
}

bool AdjustAnalytics::Initialized() {
    return Inited();
}

void AdjustAnalytics::TraceEvent(const std::string& name) {
    // An empty parameter name means that the event carries no callback parameter.
    TraceEventAdjust(name, "", "");
}

void AdjustAnalytics::TraceEvent(const std::string& name, const std::string& parameterName, double parameterValue) {
    TraceEventAdjust(name, parameterName, Host::Format("{0}", parameterValue));
}

void AdjustAnalytics::TraceEventAdjust(const std::string& name, const std::string& parameterName,
                                       const std::string& parameterValue) {
    if (!Inited()) {
        DebugLine("!AdjustInited TraceEventAdjust name: " + name + " Adjust not init?", "TraceEventAdjust");
        return;
    }
    // The name passed in is used as Adjust's event token, so callers have to give the token and
    // not a readable title.
    Platform::Adjust::Event event{.token = name};
    if (!parameterName.empty()) event.callbackParameters.emplace_back(parameterName, parameterValue);
    Platform::Adjust::Sdk::TrackEvent(std::move(event));
}

void AdjustAnalytics::TracePurchase(const std::string& name, float price) {
    if (!Inited()) {
        DebugLine("!AdjustInited TraceEventAdjust name: " + name + " Adjust not init?", "TracePurchase");
        return;
    }
    // The currency is fixed, so price has to be in US dollars.
    Platform::Adjust::Sdk::TrackEvent({.token = name, .revenue = static_cast<double>(price), .currency = "USD"});
}

void AdjustAnalytics::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    if (!Inited()) {
        DebugLine("!AdjustInited AddSessionCallbackParameter key: " + key + " value: " + value,
                  "AddSessionCallbackParameter");
        return;
    }
    Platform::Adjust::Sdk::AddGlobalCallbackParameter(key, value);
}

// Empty in three cases: in the editor, before Init (which is also logged as an error), and while
// the SDK has not answered yet. Callers that need the ADID have to ask again later.
std::string AdjustAnalytics::GetADID() {
    if (Host::Platform::IsEditor()) return {};
    State* state = g_state.Get();
    if (!state || !state->inited) {
        D::Error("Adjust has not been initialized.");
        return {};
    }
    std::lock_guard lock(state->adid->mutex);
    // The copy is made before the lock is released, so the caller's string is not shared with the
    // SDK's thread.
    return state->adid->value.value_or(std::string());
}

void AdjustAnalytics::OnApplicationPause(bool pause) {
    if (!Inited()) return;
    if (pause)
        Platform::Adjust::Sdk::OnPause();
    else
        Platform::Adjust::Sdk::OnResume();
}

bool AdjustAnalytics::IsUserAgreed() {
    // The key's presence is the answer; its value is not read.
    return Host::Preferences::HasKey("UserAgreement-Agree");
}

// Gives a reference into the engine's state, which later reports change in place; copy it to keep
// a value. Without an engine it refers to an empty record.
const AdjustAnalytics::AdjustAttributionInfo& AdjustAnalytics::AttributionInfo() {
    static const AdjustAttributionInfo none;
    const State* state = g_state.Get();
    return state ? state->info : none;
}

std::string AdjustAnalytics::AttributionRecordPath() {
    return Host::Folders::Persistent() + "/" + AttributionFileName;
}

// Replaces the info only when the whole file passes every check; otherwise what is in memory
// stays.
void AdjustAnalytics::LoadAttribution() {
    State* state = g_state.Get();
    if (!state) return;
    const std::string path = AttributionRecordPath();
    std::error_code ec;
    // No file is normal before the first save, so nothing is logged. With ec given, exists reports
    // failures as false and does not throw.
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    const auto text = Host::ReadWholeFile(path, kMaxAttributionFile, &error);
    if (!text) {
        DebugLine("LoadAttribution Exception: " + (error.empty() ? "the file cannot be read" : error), "LoadAttribution");
        return;
    }
    if (text->empty()) return;
    if (!Host::Utf8::IsValid(*text)) {
        DebugLine("LoadAttribution Exception: the file is not UTF-8 text", "LoadAttribution");
        return;
    }
    // Lines, not pieces between line feeds: the final line feed ends the eighth line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        // "a\nb\n" gives two lines and not three, and an empty field stays as an empty line, so
        // the positions hold. Text after the last line feed counts as a line too.
        const std::size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text->substr(start));
            break;
        }
        lines.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    // The 8 has to match the number of entries in Fields, since the loop below takes one line for
    // each. Further lines are ignored.
    if (lines.size() < 8) return;
    DebugLine("LoadAttribution content: " + *text, "LoadAttribution");
    auto fields = Fields(state->info);
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = lines[i];
}

void AdjustAnalytics::SaveAttribution() {
    State* state = g_state.Get();
    if (!state) return;
    std::string text;
    // Each field ends with a line feed, even an empty one, so that LoadAttribution finds eight
    // lines again.
    for (const std::string* field : Fields(state->info)) text += OneLine(*field) + "\n";
    DebugLine("SaveAttribution content: " + text, "SaveAttribution");
    std::string error;
    // Written atomically, so a failed write does not leave half a record. The failure is just
    // logged, and the info in memory stays valid.
    if (!Host::WriteFileAtomically(AttributionRecordPath(), text, &error))
        DebugLine("SaveAttribution Exception: " + error, "SaveAttribution");
}

void AdjustAnalytics::AttributionChangedDelegate(const Platform::Adjust::Attribution& attribution) {
    // The state and the file are handled on the main thread, so the report travels there as the
    // action's data. The cast has to name exactly the type passed along, as std::any_cast throws
    // for another one.
    SDKManager::RunOnMainThread(SDKAction(
        [](const Host::Any& data) { ApplyAttribution(std::any_cast<const Platform::Adjust::Attribution&>(data)); },
        attribution));
}

// Calls the Java plugin's static method. An AndroidException is logged and goes no further, so
// Init carries on to start the SDK without it.
void AdjustAnalytics::ReadOaid() {
    try {
        const Platform::Android::JavaClass oaid("com.adjust.sdk.oaid.AdjustOaid");
        oaid.CallStatic<void>("readOaid", Android::AndroidUtility::GetCurrentActivity());
    } catch (const Platform::Android::AndroidException& e) {
        D::Error(std::string("Exception read OAID: ") + e.what());
    }
}

}  // namespace Qor
