#include "services/Runtime/Diagnose/SDKDiagnose.h"

#include <algorithm>
#include <optional>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace sdkvyn::Runtime::Diagnose {

namespace {
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
using Native::AndroidObject;

struct DiagnoseRun {
    explicit DiagnoseRun(Host::EngineContext&) {}
    SDKDiagnose diagnose;
    std::optional<JavaClass> androidClass;
};
Host::EngineLocal<DiagnoseRun> g_shared;

void LogLine(const std::string& line) {
    if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I()) log->Log(line);
}

// The Android class, opened on first need and kept; none (tried again next time) when it is missing.
const JavaClass* DiagnoseClass() {
    DiagnoseRun* shared = g_shared.Get();
    if (!shared) return nullptr;
    if (!shared->androidClass) {
        try {
            shared->androidClass.emplace(SDKDiagnose::AndroidClass);
        } catch (...) {
            LogLine(Host::Format("Exception get android diagnose sdk instance.{0}", Host::CaughtException::Current().message));
            return nullptr;
        }
    }
    return &*shared->androidClass;
}

// The listener the Android side calls to run `diagnose`: each result goes back to its update sink
// as a new Android result object, on the Android side's thread.
std::shared_ptr<JavaProxy> Listener(std::shared_ptr<Diagnose> diagnose) {
    auto proxy = std::make_shared<JavaProxy>(SDKDiagnose::ListenerInterface);
    proxy->On("onExecuteDiagnose", [diagnose](const std::vector<Value>& args) -> Value {
        const JavaObject sink = args.size() > 3 ? Platform::Android::FromValue<JavaObject>(args[3]) : JavaObject();
        if (!sink) return {};
        diagnose->OnExecute([&sink](const DiagnoseResult* result) {
            const std::string json =
                result ? nlohmann::json(static_cast<const Vyn::DictObject::Map&>(*result)).dump() : std::string();
            const JavaObject android(SDKDiagnose::ResultClass, json);
            AndroidObject::CallSafe(&sink, "onDiagnoseResultUpdate", android);
        });
        return {};
    });
    return proxy;
}
}  // namespace

SDKDiagnose& SDKDiagnose::Instance() {
    if (DiagnoseRun* shared = g_shared.Get()) return shared->diagnose;
    // Process-wide: the stand-in for calls made while no host runs; no run keeps what it holds.
    static SDKDiagnose detached;
    return detached;
}

bool SDKDiagnose::AddDiagnose(std::shared_ptr<Diagnose> diagnose) {
    if (!diagnose) return false;
    if (std::find(_diagnoses.begin(), _diagnoses.end(), diagnose) != _diagnoses.end()) {
        LogLine("Fail add diagnose while diagnose already exist.");
        return false;
    }
    if (diagnose->Total < 1) {
        LogLine(Host::Format("Fail add diagnose while total of diagnose is less than 0.{0}", diagnose->Total));
        return false;
    }
    const std::string json = diagnose->ToJson().dump();
    LogLine("Add diagnose into native." + json);
    const JavaClass* android = DiagnoseClass();
    if (!android) return false;
    const bool added = AndroidObject::CallStaticSafeWithDef<bool>(android, "addDiagnose", false, json,
                                                                  Platform::Android::ProxyRef(Listener(diagnose)));
    // Kept while the Android side holds it, so that adding it again is refused.
    if (added) _diagnoses.push_back(std::move(diagnose));
    return added;
}

bool SDKDiagnose::RemoveDiagnose(const std::shared_ptr<Diagnose>& diagnose) {
    const std::string id = diagnose ? diagnose->NativeIdentifyId() : std::string();
    if (Host::TextUtil::IsNullOrWhiteSpace(id)) {
        LogLine("Fail remove diagnose while nativeIdentifyId is null or empty.");
        return false;
    }
    const JavaClass* android = DiagnoseClass();
    if (!android) return false;
    const bool removed = AndroidObject::CallStaticSafeWithDef<bool>(android, "removeDiagnose", false, id);
    if (removed) std::erase(_diagnoses, diagnose);
    return removed;
}

bool SDKDiagnose::SetConfig(std::optional<DiagnoseConfig> config) {
    std::string json;
    if (config) json = nlohmann::json(static_cast<const Vyn::DictObject::Map&>(config->RefreshVynServerUrls())).dump();
    const JavaClass* android = DiagnoseClass();
    if (!android) return false;
    return AndroidObject::CallStaticSafeWithDef<bool>(android, "setConfig", false, json);
}

std::optional<DiagnoseConfig> SDKDiagnose::GetConfig() {
    const JavaClass* android = DiagnoseClass();
    if (!android) return std::nullopt;
    std::string text;
    try {
        text = android->CallStatic<JavaObject>("getConfig").Call<std::string>("toString");
    } catch (...) {
        LogLine("Exception get diagnose config." + Host::CaughtException::Current().message);
    }
    if (Host::TextUtil::IsNullOrWhiteSpace(text)) return std::nullopt;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return DiagnoseConfig(Vyn::DictObject::FromJson(json));
}

bool SDKDiagnose::StartDiagnose(bool showConfirmation) {
    const JavaClass* android = DiagnoseClass();
    if (!android) return false;
    JavaObject activity;
    try {
        activity = JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
    } catch (...) {
        LogLine("Exception get current activity." + Host::CaughtException::Current().message);
    }
    return AndroidObject::CallStaticSafeWithDef<bool>(android, "startDiagnose", false, activity, showConfirmation);
}

}  // namespace sdkvyn::Runtime::Diagnose
