/*
 * Forwards customer-service calls to a Java library object and brings its answers back to C++
 * callbacks. An operation fetches the kept library object, then passes the current activity and
 * its own arguments through the AndroidObject helpers. Where an answer is relayed, the callback is
 * first stored in a member slot and a JavaProxy listener goes along with the call. The listener
 * only logs and queues a task; the task, on the main thread, finds the host's manager again and
 * reads the slot. There is one slot for each kind of callback, so a newer callback also gets the
 * answers to older requests.
 */
#include "services/Runtime/Aics/SDKAicsManager.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::SDK::AICS {

namespace {
using Platform::Android::FromValue;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;
using sdkvyn::Runtime::Native::AndroidObject;

// Ties the manager to the host, so the library object and the callback slots are not carried from
// one host to the next.
struct Bridge {
    explicit Bridge(Host::EngineContext&) {}
    SDKAicsManager manager;
};
Host::EngineLocal<Bridge> g_bridge;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// A custom parameter as the library's map takes it.
Value MapValue(const nlohmann::json& value) {
    // Lists and objects are handed over as their JSON text, so the Java side receives a string and
    // no nested map.
    if (value.is_array() || value.is_object()) return value.dump();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_float()) return value.get<double>();
    // Must stay ahead of the is_number_integer test, which is true for unsigned values too. A
    // parsed 5 is unsigned and goes as a 32-bit number, while 3000000000 is above the 32-bit
    // maximum of 2147483647 and goes as a 64-bit one.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(n);
        return static_cast<std::int64_t>(n);
    }
    if (value.is_number_integer()) {
        // Negative numbers from parsed text come here: -5 goes as 32 bits, -3000000000 as 64 bits.
        const auto n = value.get<std::int64_t>();
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(n);
        return n;
    }
    // A JSON null matches none of the tests and goes in as an empty Value.
    return std::monostate();
}

// All or nothing: if one entry throws, the map filled so far is dropped and an empty handle is
// returned. UpdateConfig still starts the library with that handle, so a bad parameter costs the
// custom values but not the start.
JavaObject CustomParamsMap(const AicsParamConfig& config) {
    try {
        JavaObject map("java.util.HashMap");
        // Java's put returns the former value as an object, so the call asks for a JavaObject and
        // ignores it. A HashMap keeps no insertion order, so the record's order ends here.
        for (const auto& [key, value] : config.CustomParams) map.Call<JavaObject>("put", key, MapValue(value));
        return map;
    } catch (...) {
        Log("Exception build aics custom params." + Host::CaughtException::Current().message);
    }
    return {};
}

// A listener whose onResult(flag, text) logs `line` and queues the slot's callback, read when the
// call runs.
template <typename Slot>
ProxyRef ResultListener(const char* interfaceName, const char* line, Slot slot) {
    // The slot is a pointer to a member, which lets one template serve callbacks kept in different
    // fields. The line is captured as a bare pointer and must outlive the listener; the callers
    // pass string literals.
    auto listener = std::make_shared<JavaProxy>(interfaceName);
    listener->On("onResult", [line, slot](const std::vector<Value>& args) -> Value {
        // Missing arguments are read as a failure with an empty message, so a short argument list
        // never indexes past its end.
        const bool isSuccess = !args.empty() && FromValue<bool>(args[0]);
        const std::string message = args.size() > 1 ? FromValue<std::string>(args[1]) : std::string();
        Log(Host::Format(line, isSuccess, message));
        VynThreadMgr::RunInMainThread([slot, isSuccess, message] {
            // The manager is looked up when the task runs, not captured, so a result that arrives
            // after its host is gone is dropped. The callback is copied out of the slot before the
            // call, so it may start the same kind of request again and replace the slot without
            // destroying the function that is running.
            if (Bridge* bridge = g_bridge.Peek())
                if (const auto callback = bridge->manager.*slot) callback(isSuccess, message);
        });
        return {};
    });
    return listener;
}

// A failed lookup gives an empty id, so UpdateConfig goes on without one.
std::string DeviceId() {
    try {
        return Host::SystemInfo::DeviceUniqueIdentifier();
    } catch (...) {
        return {};
    }
}
}  // namespace

SDKAicsManager& SDKAicsManager::Instance() {
    if (Bridge* bridge = g_bridge.Get()) return bridge->manager;
    // Process-wide: the stand-in for calls made while no host runs; no run keeps what it holds.
    static SDKAicsManager detached;
    return detached;
}

const JavaObject* SDKAicsManager::GetAndroidAicsInstance() {
    if (!_aicsSDKInstance) {
        try {
            _aicsSDKInstance = JavaClass(AndroidClass).CallStatic<JavaObject>("getInstance");
        } catch (...) {
            Log(Host::Format("GetAndroidAicsInstance e: {0}", Host::CaughtException::Current().message));
            return nullptr;
        }
    }
    // The pointer is to the member, so it is good only as long as this manager. A handle that is
    // still empty after a fetch without an exception gives null with no log line, and the next
    // call fetches again.
    return _aicsSDKInstance ? &_aicsSDKInstance : nullptr;
}

bool SDKAicsManager::IsAicsShowing() {
    Log("SDKAicsManager IsAicsShowing");
    const JavaObject* library = GetAndroidAicsInstance();
    // The library pointer may be null here and is passed on unchecked; false is the default for a
    // call that gives no answer.
    return AndroidObject::CallSafeWithDef<bool>(library, "isAicsShowing", false,
                                                Utils::CommonUtil::GetAndroidCurrentActivity());
}

bool SDKAicsManager::UpdateConfig(std::shared_ptr<AicsParamConfig> config) {
    Log("SDKAicsManager UpdateConfig");
    if (!config) return false;
    // Done before the library is fetched, so the record stays the shared one even when this method
    // returns false.
    AicsParamConfig::SetCurrent(config);
    std::string logPaths;
    for (std::size_t i = 0; i < config->LogFilePaths.size(); ++i) logPaths += (i ? "," : "") + config->LogFilePaths[i];
    const std::string deviceId = DeviceId();
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return false;
    AndroidObject::CallSafe(library, "isUseIjkPlayer", true);
    AndroidObject::CallSafe(library, "setDeviceId", deviceId);
    const JavaObject params = CustomParamsMap(*config);
    // The nine texts after the activity are matched by position alone, so swapping two of them
    // would still compile and call the same Java method. The account token, which ToString leaves
    // out, is passed here.
    return AndroidObject::CallSafeWithDef<bool>(
        library, "initWithGameId", false, Utils::CommonUtil::GetAndroidCurrentActivity(), config->GameId, config->Udid,
        config->NameAddress, config->AccountToken, config->GameLanguage, config->GameVersion, config->PlayerId,
        config->LogFilePath, logPaths, params);
}

void SDKAicsManager::SetUnreadMessageListener(UnreadMessageCallback callback) {
    Log("SDKAicsManager SetUnreadMessageListener");
    const JavaObject* library = GetAndroidAicsInstance();
    // Leaving before the slot is written keeps the former callback when there is no library.
    if (!library) return;
    _unreadMessageCallback = std::move(callback);
    auto listener = std::make_shared<JavaProxy>(UnreadMessageListener);
    listener->On("onResult", [](const std::vector<Value>& args) -> Value {
        // A call without arguments counts as zero unread messages.
        const auto count = args.empty() ? 0 : FromValue<std::int32_t>(args[0]);
        Log(Host::Format("Android UnreadMessageListener onResult unreadMessageCount: {0}", count));
        // The slot is read when the call runs: a callback set in between gets the count.
        VynThreadMgr::RunInMainThread([count] {
            // An empty callback is tested here and not at registration, so after setting an empty
            // one the listener is still registered and counts are logged but go no further.
            if (Bridge* bridge = g_bridge.Peek())
                if (const auto& callback = bridge->manager._unreadMessageCallback) callback(count);
        });
        return {};
    });
    AndroidObject::CallSafe(library, "setUnreadMessageListener", Utils::CommonUtil::GetAndroidCurrentActivity(),
                            ProxyRef(std::move(listener)));
}

void SDKAicsManager::ShowAllFaqSections(const std::optional<std::string>& launchDiagnoseConfirm) {
    Log("SDKAicsManager ShowAllFaqSections");
    const JavaObject* library = GetAndroidAicsInstance();
    AndroidObject::CallSafe(library, "openAiCustomService", Utils::CommonUtil::GetAndroidCurrentActivity(),
                            launchDiagnoseConfirm.value_or(std::string()));
}

void SDKAicsManager::OpenQuestionnairePage(const std::string& questionnaireId, const std::string& distributeId) {
    Log("SDKAicsManager OpenQuestionnairePage");
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return;
    auto listener = std::make_shared<JavaProxy>(QuestionnaireSubmitListener);
    listener->On("onResult", [](const std::vector<Value>& args) -> Value {
        // The outcome ends in the log; there is no callback slot for questionnaires.
        Log(Host::Format("Android QuestionnaireSubmitListener onResult isSuccess: {0}",
                         !args.empty() && FromValue<bool>(args[0])));
        return {};
    });
    // Passed three times: the Java method takes three more texts between the distribute id and the
    // listener, and this method has no parameters for them.
    const std::string empty;
    AndroidObject::CallSafe(library, "openQuestionnaire", Utils::CommonUtil::GetAndroidCurrentActivity(),
                            questionnaireId, distributeId, empty, empty, empty, ProxyRef(std::move(listener)));
}

}  // namespace Vyn::SDK::AICS

namespace Vyn::SDK::AICS {

void SDKAicsManager::ShowFaqDetail(const std::string& detailId,
                                   const std::optional<std::string>& launchDiagnoseConfirm) {
    Log("SDKAicsManager ShowFaqDetail");
    const JavaObject* library = GetAndroidAicsInstance();
    // Opens whether or not a page is already on screen, unlike ShowFormPage.
    AndroidObject::CallSafe(library, "openFAQDetail", Utils::CommonUtil::GetAndroidCurrentActivity(), detailId,
                            launchDiagnoseConfirm.value_or(std::string()));
}

void SDKAicsManager::ShowFormPage(const std::string& formId, const std::optional<std::string>& launchDiagnoseConfirm) {
    Log("SDKAicsManager ShowFormPage");
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return;
    // A query that gives no answer falls back to false, so the form is then opened.
    if (IsAicsShowing()) {
        Log("SDKAicsManager ShowFormPage failed, AICS is showing");
        return;
    }
    AndroidObject::CallSafe(library, "openForm", Utils::CommonUtil::GetAndroidCurrentActivity(), formId,
                            launchDiagnoseConfirm.value_or(std::string()));
}

void SDKAicsManager::SilentNetDiagnose(SilentNetDiagnoseCallback callback) {
    Log("SDKAicsManager SilentNetDiagnose");
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return;
    // Stored before the call so that the slot is filled by the time the listener answers. If a
    // second diagnosis starts with callback B before the first, with A, has answered, both results
    // go to B.
    _silentNetDiagnoseCallback = std::move(callback);
    AndroidObject::CallSafe(
        library, "silentNetDiagnose", Utils::CommonUtil::GetAndroidCurrentActivity(),
        ResultListener(NetDiagnoseListener, "Android SilentNetDiagnoseListener onResult isSuccess: {0}, message: {1}",
                       &SDKAicsManager::_silentNetDiagnoseCallback));
}

void SDKAicsManager::OpenRedemptionCode(const std::string& serverId, const std::string& playerId,
                                        const std::string& configId) {
    Log("SDKAicsManager OpenRedemptionCode");
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return;
    // Texts made only of white space are refused as well. The library check comes first, so
    // without the library this refusal is not logged.
    if (Host::TextUtil::IsNullOrWhiteSpace(serverId) || Host::TextUtil::IsNullOrWhiteSpace(playerId) ||
        Host::TextUtil::IsNullOrWhiteSpace(configId)) {
        Log("SDKAicsManager OpenRedemptionCode error: serverId, playerId or configId is null or empty");
        return;
    }
    AndroidObject::CallSafe(library, "openRedemptionCode", Utils::CommonUtil::GetAndroidCurrentActivity(), serverId,
                            playerId, configId);
}

void SDKAicsManager::ScreenProtectionSetUp(ScreenShotCallback callback) {
    Log("SDKAicsManager ScreenProtectionSetUp");
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return;
    _screenShotCallback = std::move(callback);
    AndroidObject::CallSafe(library, "screenProtectionSetUp", Utils::CommonUtil::GetAndroidCurrentActivity());
}

void SDKAicsManager::ScreenProtectionClear() {
    Log("SDKAicsManager ScreenProtectionClear");
    const JavaObject* library = GetAndroidAicsInstance();
    // Only the library is told; the callback from ScreenProtectionSetUp stays in its slot.
    AndroidObject::CallSafe(library, "screenProtectionClear", Utils::CommonUtil::GetAndroidCurrentActivity());
}

void SDKAicsManager::Reports(const std::string& reportedId, const std::string& content, const std::string& reason,
                             const std::string& place, const std::string& serverId, const std::string& reportedName,
                             const std::string& reportedLan, const std::string& remark, std::int64_t reportedTalkAt,
                             ReportCallback callback) {
    V3SDKManager* hub = V3SDKManager::Instance();
    // Tested before the library is fetched, so a caller without a character gets its answer even
    // when there is no library.
    if (!hub || Host::TextUtil::IsNullOrWhiteSpace(hub->CharacterInfo().CharacterId)) {
        if (callback) {
            // The refusal is queued, so the callback does not run inside Reports. It is moved into
            // the task and not into the slot, which leaves the callback of a report still under
            // way untouched.
            VynThreadMgr::RunInMainThread(
                [callback = std::move(callback)] { callback(false, std::string("need login first.")); });
        }
        return;
    }
    // The current character's name goes to the library as the first text, ahead of the reported
    // player's id and name.
    const std::string nickname = hub->CharacterInfo().NickName;
    const JavaObject* library = GetAndroidAicsInstance();
    if (!library) return;
    _reportCallback = std::move(callback);
    // The library's order, not the parameters'.
    AndroidObject::CallSafe(library, "report", Utils::CommonUtil::GetAndroidCurrentActivity(), nickname, reportedId,
                            reportedName, content, reason, place, serverId, reportedLan, remark, reportedTalkAt,
                            ResultListener(ReportResultListener, "Android ReportListener onResult isSuccess: {0}",
                                           &SDKAicsManager::_reportCallback));
}

}  // namespace Vyn::SDK::AICS
