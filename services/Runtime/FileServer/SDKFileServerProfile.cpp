// The profile-image road: the Android picker opened with the stored settings, its answer reported
// as statuses and a picked image uploaded as the character's avatar; the iOS picker's entry and
// the upload of a local file; the status reports themselves.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/FileServer/ProfileUpload/UserProfileConfig.h"
#include "services/Runtime/FileServer/SDKFileServer.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/MiniJSON.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
using Platform::Android::FromValue;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;
using ProfileUpload::ProfileFileConfig;
using ProfileUpload::UserProfileConfig;

// The progress callback is read on the network library's thread: it sits behind its own lock.
struct ProgressSlot {
    std::mutex mutex;
    SDKFileServer::ProfileUploadProgress callback;

    void Report(std::int64_t uploaded, std::int64_t length) {
        SDKFileServer::ProfileUploadProgress copy;
        {
            std::lock_guard lock(mutex);
            copy = callback;
        }
        if (copy) copy(uploaded, length);
    }
};

// The road's state for the running host: one pair of callbacks and settings for every road.
struct ProfileState {
    explicit ProfileState(Host::EngineContext&) {}
    SDKFileServer::GetProfileUploadCallBack status;
    std::shared_ptr<ProgressSlot> progress = std::make_shared<ProgressSlot>();
    std::shared_ptr<UserProfileConfig> userProfileConfig;
    std::shared_ptr<ProfileFileConfig> config;
    std::shared_ptr<JavaProxy> androidProfileListener;
    JavaObject engrelActivity;
};
Host::EngineLocal<ProfileState> g_state;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// {"key": text}, a missing text as null.
std::string Wrapped(const char* key, const std::optional<std::string>& text) {
    nlohmann::json object = nlohmann::json::object();
    object[key] = text ? nlohmann::json(*text) : nlohmann::json();
    return Dump(object);
}

bool IsObjectText(const std::optional<std::string>& text) {
    return text && text->starts_with("{");
}

void Report(SDKFileProfileStatus status, const std::string& message, const std::string& data) {
    ProfileState* state = g_state.Get();
    if (!state || !state->status) return;
    const auto callback = state->status;
    callback(status, message, data);
}

// The main activity: the one looked up before, else the class's static "currentActivity".
JavaObject MainActivity(const std::string& className) {
    ProfileState* state = g_state.Get();
    if (!state) return {};
    if (state->engrelActivity) return state->engrelActivity;
    if (className.empty()) return {};
    try {
        state->engrelActivity = JavaClass(className).GetStatic<JavaObject>("currentActivity");
    } catch (...) {
        Host::Log::Warning(
            Host::Format("Exception get main activity {0}.{1}", className, Host::CaughtException::Current().message));
    }
    return state->engrelActivity;
}

void ReportError(const std::string& message) {
    Log(message);
    SDKFileServer::InvokeUserProfileErrorCallback(message);
}

// The upload's reply as the road reports it (main thread). `ios` picks the iOS road's texts.
void RelayUploadResult(bool success, const std::optional<std::string>& message, const Host::Any& data, bool ios) {
    const auto* text = Host::As<std::string>(data);
    const std::string body = text ? *text : std::string();
    Log(Host::Format(ios ? "iOS UploadAvatar callback success={0}, message={1}, data={2}"
                         : "Android SDKFileServer.UploadAvatar callback success={0}, message={1}, data={2}",
                     success, message.value_or(""), body));
    VynThreadMgr::RunInMainThread([success, message, body, ios] {
        if (!success) {
            SDKFileServer::InvokeUserProfileUploadErrorCallback(message);
            return;
        }
        try {
            const auto parsed = Utils::ParseReply(body);
            const bool withCode = parsed.is_object() && parsed.contains("code");
            if (!withCode) {
                const std::string shown = ios ? (parsed.is_discarded() ? std::string() : Dump(parsed)) : body;
                SDKFileServer::InvokeUserProfileUploadErrorCallback(
                    Host::Format(ios ? "NONE response code {0}" : "NONE response code.data {0}", shown));
                return;
            }
            const auto& code = parsed.at("code");
            if (!code.is_number_integer()) throw std::invalid_argument("the reply's code is not a whole number");
            if (code.get<std::int64_t>() == Avatar::HttpSucceed) {
                SDKFileServer::InvokeUserProfileUploadSuccessCallback(message,
                                                                      Dump(parsed.value("result", nlohmann::json())));
                return;
            }
            Log(Host::Format("SDKFS...LocalImageCallBack UploadFile resCode != 200, = {0}", code.get<std::int64_t>()));
            MiniJSON::Map map;
            for (const auto& [key, value] : parsed.items()) map[key] = value;
            SDKFileServer::InvokeUserProfileUploadErrorCallback(MiniJSON::SafeGetString(&map, "message"));
        } catch (const std::exception& e) {
            SDKFileServer::InvokeUserProfileUploadErrorCallback(Host::Format("parse error {0}", e.what()));
        }
    });
}

// Uploads `bytes` as the avatar with the stored settings (main thread).
void UploadPicked(const Host::Bytes& bytes, bool ios) {
    ProfileState* state = g_state.Get();
    if (!state) return;
    const std::optional<std::string> mime = state->config ? state->config->Mime : std::nullopt;
    const auto checkType =
        state->userProfileConfig ? state->userProfileConfig->CheckType : SDKFileServer::FileCheckType::NoCheck;
    const SDKFileServer::Providers providers =
        state->userProfileConfig ? state->userProfileConfig->CheckProviderList : SDKFileServer::Providers();
    SDKFileServer::UploadAvatar(
        bytes,
        [ios](bool success, const std::optional<std::string>& message, const Host::Any& data) {
            RelayUploadResult(success, message, data, ios);
        },
        [slot = state->progress](std::int64_t uploaded, std::int64_t length) { slot->Report(uploaded, length); }, mime,
        checkType, &providers);
}

// The picker's answer on the main thread: the status, then the upload of a picked image.
void OnPicked(std::int32_t code, const std::optional<std::string>& msg, const JavaObject& holder) {
    if (code == 1)
        SDKFileServer::InvokeUserProfileLocalSuccessCallback(msg, std::string());
    else if (code == 2)
        SDKFileServer::InvokeUserProfileCancelCallback(msg);
    else
        SDKFileServer::InvokeUserProfileErrorCallback(msg);
    if (code != 1) return;
    try {
        ProfileState* state = g_state.Get();
        if (!state || !state->userProfileConfig || !state->userProfileConfig->FileConfig ||
            state->userProfileConfig->FileConfig->UploadType == SDKFileServer::FileUploadType::NoUpload) {
            Log("SDKFS...LocalImageCallBack file config null, return");
            return;
        }
        const Value buffer = holder ? holder.Get<Value>("Buffer") : Value();
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&buffer);
        if (!bytes) {
            Log("SDKFS...LocalImageCallBack buffer is null, return");
            return;
        }
        Log("SDKFS...LocalImageCallBack do UploadProfile.size=" + std::to_string(bytes->size()));
        UploadPicked(*bytes, false);
    } catch (...) {
        Log(Host::Format("SDKFS...LocalImageCallBack ex {0}", Host::CaughtException::Current().message));
    }
}

std::shared_ptr<JavaProxy> ProfileListener() {
    auto listener = std::make_shared<JavaProxy>(SDKFileServer::AndroidProfileInterface);
    listener->On("LocalImageCallBack", [](const std::vector<Value>& args) -> Value {
        try {
            const auto code = args.size() > 0 ? FromValue<std::int32_t>(args[0]) : 0;
            auto msg = args.size() > 1 ? FromValue<std::optional<std::string>>(args[1]) : std::nullopt;
            JavaObject holder = args.size() > 2 ? FromValue<JavaObject>(args[2]) : JavaObject();
            Log(Host::Format("SDKFS...LocalImageCallBack code {0} , msg {1}", code, msg.value_or("")));
            VynThreadMgr::RunInMainThread(
                [code, msg = std::move(msg), holder = std::move(holder)] { OnPicked(code, msg, holder); });
        } catch (...) {
            Log(Host::Format("SDKFS...LocalImageCallBack ex {0}", Host::CaughtException::Current().message));
        }
        return {};
    });
    return listener;
}

}  // namespace

void SDKFileServer::SelectUserProfile(std::shared_ptr<UserProfileConfig> userProfileConfig,
                                      GetProfileUploadCallBack callBack, ProfileUploadProgress profileUploadProgress) {
    Log("GetUserProfile");
    if (!callBack) {
        Log("GetUserProfile callBack is null, return");
        return;
    }
    ProfileState* state = g_state.Get();
    if (!state) return;
    state->status = std::move(callBack);
    {
        std::lock_guard lock(state->progress->mutex);
        state->progress->callback = std::move(profileUploadProgress);
    }
    if (!userProfileConfig) return ReportError("userProfileConfig is null");
    if (!userProfileConfig->FileConfig) return ReportError("userProfileConfig.FileConfig is null");
    state->userProfileConfig = userProfileConfig;
    const std::string activityClass = userProfileConfig->AndroidMainActivityFullName.value_or("");
    if (activityClass.empty()) return ReportError("android must has MainActivityFullName");
    const JavaObject activity = MainActivity(activityClass);
    if (!activity) return ReportError("Main Activity not found at " + activityClass);
    try {
        state->config = userProfileConfig->FileConfig;
        const std::string settings =
            state->config->ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        state->androidProfileListener = ProfileListener();
        const JavaClass profile(AndroidProfileActivity);
        profile.CallStatic("setProfileInterface", ProxyRef(state->androidProfileListener));
        profile.CallStatic("FetchProfile", activity, settings);
    } catch (...) {
        const std::string what = Host::CaughtException::Current().message;
        Log(Host::Format("SDKFS...LoadAndroidProfile ex:{0}", what));
        InvokeUserProfileErrorCallback(Host::Format("call exception as:{0}", what));
    }
}

void SDKFileServer::SelectUserAvatar(std::shared_ptr<UserProfileConfig> userProfileConfig,
                                     GetProfileUploadCallBack callBack, ProfileUploadProgress profileUploadProgress) {
    SelectUserProfile(std::move(userProfileConfig), std::move(callBack), std::move(profileUploadProgress));
}

void SDKFileServer::GetUserProfile(std::shared_ptr<UserProfileConfig> userProfileConfig,
                                   GetProfileUploadCallBack callBack, ProfileUploadProgress profileUploadProgress) {
    SelectUserProfile(std::move(userProfileConfig), std::move(callBack), std::move(profileUploadProgress));
}

void SDKFileServer::SendImage2Server(const std::string& uri) {
    if (uri.empty()) {
        Log("SDKFS...SendImage2Server uri is invalid.");
        return;
    }
    std::ifstream in(uri, std::ios::binary);
    Host::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        // Nothing to upload: the road reports it rather than going quiet.
        Log("SDKFS...SendImage2Server read file failed." + uri);
        InvokeUserProfileUploadErrorCallback("SendImage2Server read file failed: " + uri);
        return;
    }
    UploadPicked(bytes, true);
}

void SDKFileServer::IOS_Native_Callback(std::int32_t code, const std::string& message, const std::string&) {
    try {
        Log(Host::Format("SDKFS...IOS_Native_Callback code: {0} message: {1}", code, message));
        const auto dict = Utils::CommonUtil::String2dict(message);
        const std::string imageUri = dict ? MiniJSON::SafeGetString(&*dict, "image_uri") : std::string();
        VynThreadMgr::RunInMainThread([code, message, imageUri] {
            if (code == 2)
                InvokeUserProfileCancelCallback(message);
            else if (code == 1)
                InvokeUserProfileLocalSuccessCallback(message, imageUri);
            else if (code == 7)
                InvokeUserProfileImageTooLargeCallback(message);
            else
                InvokeUserProfileErrorCallback(message);
        });
        if (code == 1) SendImage2Server(imageUri);
    } catch (...) {
        Log(Host::Format("SDKFS...IOS_Native_Callback ex: {0}", Host::CaughtException::Current().message));
    }
}

void SDKFileServer::InvokeUserProfileLocalSuccessCallback(const std::optional<std::string>& successInfo,
                                                          const std::optional<std::string>& localUri) {
    Report(SDKFileProfileStatus::LOCAL_SUCCESS, Wrapped("success", successInfo), Wrapped("local_uri", localUri));
}

void SDKFileServer::InvokeUserProfileCancelCallback(const std::optional<std::string>& cancelMessage) {
    Report(SDKFileProfileStatus::CANCEL,
           IsObjectText(cancelMessage) ? *cancelMessage : Wrapped("cancel", cancelMessage), "");
}

void SDKFileServer::InvokeUserProfileErrorCallback(const std::optional<std::string>& errorMessage) {
    Report(SDKFileProfileStatus::ERROR, IsObjectText(errorMessage) ? *errorMessage : Wrapped("err", errorMessage), "");
}

void SDKFileServer::InvokeUserProfileImageTooLargeCallback(const std::optional<std::string>& errorMessage) {
    Report(SDKFileProfileStatus::IMAGE_TOO_LARGE,
           IsObjectText(errorMessage) ? *errorMessage : Wrapped("error", errorMessage), "");
}

void SDKFileServer::InvokeUserProfileUploadSuccessCallback(const std::optional<std::string>& successInfo,
                                                           const std::optional<std::string>& data) {
    Log("InvokeUserProfileUploadSuccessCallback successInfo: " + successInfo.value_or("") +
        ", data: " + data.value_or(""));
    Report(SDKFileProfileStatus::UPLOAD_SUCCESS, Wrapped("success", successInfo),
           IsObjectText(data) ? *data : Wrapped("upload", data));
}

void SDKFileServer::InvokeUserProfileUploadErrorCallback(const std::optional<std::string>& errorMessage) {
    Report(SDKFileProfileStatus::UPLOAD_ERROR,
           IsObjectText(errorMessage) ? *errorMessage : Wrapped("err", errorMessage), "");
}

void SDKFileServer::InvokeProfileUploadProgressCallback(std::int64_t uploaded, std::int64_t length) {
    if (ProfileState* state = g_state.Get()) state->progress->Report(uploaded, length);
}

void SDKFileServer::CallBackUserProfileLocalSuccess(const std::optional<std::string>& successInfo,
                                                    const std::optional<std::string>& localUri) {
    InvokeUserProfileLocalSuccessCallback(successInfo, localUri);
}

void SDKFileServer::CallBackUserProfileCancel(const std::optional<std::string>& cancelMessage) {
    InvokeUserProfileCancelCallback(cancelMessage);
}

void SDKFileServer::CallBackUserProfileError(const std::optional<std::string>& errorMessage) {
    InvokeUserProfileErrorCallback(errorMessage);
}

void SDKFileServer::CallBackUserProfileUploadSuccess(const std::optional<std::string>& successInfo,
                                                     const std::optional<std::string>& data) {
    InvokeUserProfileUploadSuccessCallback(successInfo, data);
}

void SDKFileServer::CallBackUserProfileUploadError(const std::optional<std::string>& errorMessage) {
    InvokeUserProfileUploadErrorCallback(errorMessage);
}

void SDKFileServer::CallBackProfileUploadProgress(std::int64_t uploaded, std::int64_t length) {
    InvokeProfileUploadProgressCallback(uploaded, length);
}

}  // namespace Vyn
