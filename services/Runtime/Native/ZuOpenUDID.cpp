#include "services/Runtime/Native/ZuOpenUDID.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Guid.h"
#include "host/base/Text.h"
#include "host/device/AdvertisingIdentifier.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Native/GoogleAdvertisingId.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

struct Identity {
    explicit Identity(Host::EngineContext&) : udidKey(Utils::VynSettings::Current()->identityKeyPrefix + "_udid_new") {}
    const std::string udidKey;
    bool mUseAndroidID = true;
    bool _udidExceptionEnable = false;
};
Host::EngineLocal<Identity> g_identity;

Identity& State() {
    Identity* identity = g_identity.Get();
    if (!identity) throw std::logic_error("the device identity needs a running host");
    return *identity;
}

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

bool IsBlank(const std::string& text) {
    return Host::TextUtil::IsNullOrWhiteSpace(text);
}

// A value stored in another form (a number) reads as absent.
std::string Stored(const char* key) {
    return Host::Preferences::GetString(key, "");
}

void Store(const std::string& key, const std::string& value) {
    Host::Preferences::SetString(key, value);
    Host::Preferences::Save();
}

void SetStatus(ZuOpenUDID::UdidStatus status) {
    Utils::GlobalUtil::Slots()->sUdidStatus.Set(Host::Format("{0}", status));
}

// The caller's callback, answered at most once: the verification can hear from the 3 s wait, the
// host and the Android loader, and the hub's start-up must go on only once.
using Answer = std::function<void(bool)>;
Answer Once(std::function<void(bool)> callback) {
    auto answered = std::make_shared<bool>(false);
    return [answered, callback = std::move(callback)](bool result) {
        if (*answered) return;
        *answered = true;
        if (callback) callback(result);
    };
}

std::string EnsureAndroidId() {
    std::string id = Stored(ZuOpenUDID::KEY_ANDROID_ID);
    if (!IsBlank(id)) return id;
    const auto ids = Foundation::OpenUUIDs();
    id = ids.empty() ? std::string() : ids.front();
    Store(ZuOpenUDID::KEY_ANDROID_ID, id);
    return id;
}

std::string EnsureGuid() {
    std::string guid = Stored(ZuOpenUDID::KEY_GUID);
    if (!IsBlank(guid)) return guid;
    guid = Host::Guid::NewGuid().ToString('N');
    Store(ZuOpenUDID::KEY_GUID, guid);
    return guid;
}

// The Android loader's answer.
void OnLoadedId(const Answer& answer, const std::string& id) {
    if (IsBlank(id)) {
        answer(false);
        return;
    }
    Store(ZuOpenUDID::KEY_ADID, id);
    answer(true);
}

void LoadFromAndroid(const Answer& answer) {
    sdkvyn::Runtime::Native::GoogleAdvertisingId::LoadAdvertisingId(
        [answer](const std::string& id) { OnLoadedId(answer, id); });
}

void VerifyAdvertisingId(const Answer& answer) {
    if (!IsBlank(Stored(ZuOpenUDID::KEY_ADID))) {
        answer(true);
        return;
    }
    Log("Verify advertising id.");
    auto receivedResponse = std::make_shared<bool>(false);
    const bool supported = Host::AdvertisingIdentifier::Request(
        [answer, receivedResponse](const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
            *receivedResponse = true;
            SetStatus(ZuOpenUDID::UdidStatus::Finish);
            Log(Host::Format("advertisingId = {0}, trackingEnabled = {1}, error = {2}", advertisingId, trackingEnabled,
                             error));
            if (!IsBlank(error) || IsBlank(advertisingId)) {
                LoadFromAndroid(answer);
                return;
            }
            Store(ZuOpenUDID::KEY_ADID, advertisingId);
            answer(true);
        });
    if (!supported) {
        *receivedResponse = true;
        SetStatus(ZuOpenUDID::UdidStatus::Finish);
        Log("Device not support advertising identifier.");
        LoadFromAndroid(answer);
    }
    try {
        auto timers = Utils::TimerManager::Instance();
        if (!timers) throw std::logic_error("no timer manager runs");
        timers->RegisterTimer(
            ZuOpenUDID::kAdvertisingTimerId, ZuOpenUDID::kAdvertisingWaitSeconds,
            [answer, receivedResponse] {
                if (auto t = Utils::TimerManager::Instance()) t->UnregisterTimer(ZuOpenUDID::kAdvertisingTimerId);
                if (!*receivedResponse) {
                    VynThreadMgr::RunInMainThread([answer] {
                        Log("current device requestAdvertisingIdentifierAsync unknown error occur, directly callback "
                            "false");
                        answer(false);
                    });
                } else {
                    Log("Advertising identifier received response after 3s");
                }
            },
            -1, true);
    } catch (const std::exception& e) {
        Log(std::string("create timer cause exception e=") + e.what());
        if (!*receivedResponse) answer(false);
    }
}

std::string WithoutLineBreaks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }), text.end());
    return text;
}

void SaveUdid(const std::string& key, const std::string& udid) {
    Log("SaveUDID externnal is" + udid);
    Store(key, udid);
}

}  // namespace

std::string ZuOpenUDID::VYN_UDID() {
    return State().udidKey;
}

void ZuOpenUDID::Init(bool useAndroidID, std::function<void(bool)> callback) {
    const Answer answer = Once(std::move(callback));
    try {
        SetStatus(UdidStatus::Doing);
        State().mUseAndroidID = useAndroidID;
        if (IsBlank(Stored(KEY_GAID))) {
            Foundation::RequestGoogleAdvertisingIDAsync([](const std::string& id) { Store(KEY_GAID, id); });
        }
        EnsureAndroidId();
        VerifyAdvertisingId(answer);
        EnsureGuid();
    } catch (...) {
        Log("ZuOpenUDID Init cause exception e=" + Host::CaughtException::Current().message);
        answer(false);
    }
}

std::string ZuOpenUDID::GetUDID() {
    Identity& identity = State();
    const std::string adid = GetADID();
    const std::string saved = WithoutLineBreaks(Stored(identity.udidKey.c_str()));
    if (!saved.empty()) SaveUdid(identity.udidKey, saved);
    Log("ReadUDID internnal is" + saved);
    std::string result;
    if (identity.mUseAndroidID) {
        if (!saved.empty()) {
            result = saved;
        } else if (Utils::GlobalUtil::Slots()->sUdidStatus.Get() != "Finish" && identity._udidExceptionEnable) {
            throw std::runtime_error("getUdid Exception: udid init not finish, please try again later");
        } else {
            result = adid.empty() ? GetAndroidID() + "$" + GetGUID() : GetAndroidID() + "@" + adid;
            Log("Create new udid with Get Old UUID internal is " + result);
        }
    } else {
        Log("Read New UUID is " + saved);
        result = !saved.empty() ? saved : !adid.empty() ? adid : GetAndroidID() + "$" + GetGUID();
    }
    Log("save New UUID is " + result);
    SaveUdid(identity.udidKey, result);
    Log("PlatformInfo.GetUDID UDID = " + result);
    return result;
}

std::string ZuOpenUDID::GetAndroidID() {
    const std::string stored = Stored(KEY_ANDROID_ID);
    return stored.empty() ? EnsureAndroidId() : stored;
}

std::string ZuOpenUDID::GetGUID() {
    const std::string stored = Stored(KEY_GUID);
    return stored.empty() ? EnsureGuid() : stored;
}

std::string ZuOpenUDID::GetADID() {
    return Stored(KEY_ADID);
}

std::string ZuOpenUDID::GetGAID() {
    return Stored(KEY_GAID);
}

std::string ZuOpenUDID::GetDeviceUniqueIdentifier() {
    std::string id = Stored(KEY_DUID);
    if (id.empty()) {
        id = Host::SystemInfo::DeviceUniqueIdentifier();
        if (id == kAllZeroIdentifier) id.clear();
    }
    Store(KEY_DUID, id);
    return id;
}

void ZuOpenUDID::SetUdidExceptionEnable(bool enable) {
    State()._udidExceptionEnable = enable;
}

}  // namespace Vyn
