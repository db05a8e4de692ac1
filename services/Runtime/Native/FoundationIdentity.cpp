// The identity operations of Vyn::Foundation: the UDID through ZuOpenUDID, the cached
// advertising id (the host's request) and push instance id (the push object's request, answered
// on the Android thread, so that cache and its waiting response are locked), the open UUIDs and
// the host's device identifier.
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/AdvertisingIdentifier.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Native/FirebaseAndroidObject.h"
#include "services/Runtime/Native/ZuOpenUDID.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

// Set from the Android thread as well as the main one.
struct FireBaseSlot {
    std::mutex lock;
    std::optional<std::string> fireBaseInstanceID;
    Foundation::FireBaseInstanceResponse sWaitingFireBaseInstanceResponse;
};

struct IdentityCaches {
    explicit IdentityCaches(Host::EngineContext&) {}
    std::optional<std::string> googleAdvertisingID;
    Foundation::GoogleAdvertisingIDResponse sWaitingGoogleAdvertisingIDResponse;
    std::shared_ptr<FireBaseSlot> fireBase = std::make_shared<FireBaseSlot>();
};
Host::EngineLocal<IdentityCaches> g_caches;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// The host's answer to the facade's request: fills the cache and answers the waiting response.
void OnGoogleAdvertisingID(const std::string& id) {
    IdentityCaches* caches = g_caches.Get();
    if (!caches || !caches->sWaitingGoogleAdvertisingIDResponse) return;
    caches->googleAdvertisingID = id;
    auto response = std::exchange(caches->sWaitingGoogleAdvertisingIDResponse, nullptr);
    response(id);
}

// Takes the waiting response and sets the cache, under the lock; the response is answered after.
Foundation::FireBaseInstanceResponse SettleFireBase(FireBaseSlot& slot, const std::optional<std::string>& id) {
    std::lock_guard guard(slot.lock);
    if (id) slot.fireBaseInstanceID = *id;
    return std::exchange(slot.sWaitingFireBaseInstanceResponse, nullptr);
}

}  // namespace

void Foundation::Init(bool useAndroidID, std::function<void(bool)> callback) {
    ZuOpenUDID::Init(useAndroidID, std::move(callback));
}

std::string Foundation::GetUDID() {
    return ZuOpenUDID::GetUDID();
}

void Foundation::SetUdidExceptionEnable(bool enable) {
    ZuOpenUDID::SetUdidExceptionEnable(enable);
}

bool Foundation::RequestGoogleAdvertisingIDAsync(GoogleAdvertisingIDResponse response) {
    IdentityCaches* caches = g_caches.Get();
    if (!response || !caches || caches->sWaitingGoogleAdvertisingIDResponse) return false;
    caches->sWaitingGoogleAdvertisingIDResponse = std::move(response);
    const bool supported = Host::AdvertisingIdentifier::Request(
        [](const std::string& advertisingId, bool, const std::string&) { OnGoogleAdvertisingID(advertisingId); });
    if (!supported) OnGoogleAdvertisingID("");
    return true;
}

std::string Foundation::GoogleAdvertisingID() {
    IdentityCaches* caches = g_caches.Get();
    if (!caches) return {};
    if (!caches->googleAdvertisingID) RequestGoogleAdvertisingIDAsync([](const std::string&) {});
    return caches->googleAdvertisingID.value_or("");
}

bool Foundation::RequestFireBaseInstanceIDAsync(FireBaseInstanceResponse response) {
    IdentityCaches* caches = g_caches.Get();
    if (!response || !caches) return false;
    std::shared_ptr<FireBaseSlot> slot = caches->fireBase;
    {
        std::lock_guard guard(slot->lock);
        if (slot->sWaitingFireBaseInstanceResponse) return false;
        slot->sWaitingFireBaseInstanceResponse = std::move(response);
    }
    try {
        FirebaseAndroidObject* push = FirebaseAndroidObject::Instance();
        if (!push) throw std::logic_error("no push object");
        push->RequestInstanceId(
            [slot](bool succeeded, int code, const std::string& message, const std::optional<std::string>& data) {
                Log(Host::Format("Finish request firebase instance id.data={0} requestSucceed={1} code={2} errMsg={3}",
                                 data.value_or(""), succeeded, code, message));
                const std::string id = data && !Host::TextUtil::IsNullOrWhiteSpace(*data) ? *data : std::string();
                if (auto waiting = SettleFireBase(*slot, id)) waiting(id);
            });
    } catch (const std::exception&) {
        Log("Not installed google service framework?");
        if (auto waiting = SettleFireBase(*slot, std::nullopt)) waiting("");
        return false;
    }
    return true;
}

std::string Foundation::FireBaseInstanceID() {
    IdentityCaches* caches = g_caches.Get();
    if (!caches) return {};
    std::optional<std::string> id;
    {
        std::lock_guard guard(caches->fireBase->lock);
        id = caches->fireBase->fireBaseInstanceID;
    }
    if (id) return *id;
    RequestFireBaseInstanceIDAsync([](const std::string&) {});
    std::lock_guard guard(caches->fireBase->lock);
    return caches->fireBase->fireBaseInstanceID.value_or("");
}

std::vector<std::string> Foundation::OpenUUIDs() {
    try {
        const auto resolver =
            Utils::CommonUtil::GetAndroidCurrentActivity().Call<Platform::Android::JavaObject>("getContentResolver");
        return {Platform::Android::JavaClass("android.provider.Settings$System")
                    .CallStatic<std::string>("getString", resolver, "android_id")};
    } catch (const std::exception&) {
        return {std::string()};
    }
}

bool Foundation::RequestOpenUUIDs(const std::function<void(const std::vector<std::string>&)>& response) {
    if (response) response({std::string()});
    return true;
}

std::string Foundation::AndroidID() {
    try {
        return Host::SystemInfo::DeviceUniqueIdentifier();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace Vyn
