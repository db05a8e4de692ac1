#include "services/Runtime/Auth/Login/OneClickLogin.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/device/AppInfo.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using Login::ResultCode;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;

constexpr const char* kNativeCallback = "com.vyn.sdk.core.OnAndroidNativeCallback";
constexpr std::int32_t kSucceed = 2000;
constexpr std::int32_t kCanceled = 2003;

bool Blank(const std::string& text) {
    return Host::TextUtil::IsNullOrWhiteSpace(text);
}

// Every answer of the adapter, queued for the next pump; nothing without a callback.
void notifyLoginCallbackOnUiThread(ResultCode code, std::string message, Host::Any data,
                                   const SDKLogin::LoginCallBack& callBack) {
    if (!callBack) return;
    VynThreadMgr::RunInMainThread(
        [callBack, code, message = std::move(message), data = std::move(data)] { callBack(code, message, data); });
}

std::string TextAt(const std::vector<Value>& args, std::size_t index) {
    if (index >= args.size()) return {};
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : std::string();
}

// The Android answer proxy: OnAndroidNativeCallback(code, msg, data) calls `callback` on the
// Android thread.
std::shared_ptr<JavaProxy> CallbackProxy(OneClickLogin::NativeCallback callback) {
    auto proxy = std::make_shared<JavaProxy>(kNativeCallback);
    proxy->On("OnAndroidNativeCallback", [callback = std::move(callback)](const std::vector<Value>& args) -> Value {
        const auto* code = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
        if (callback) callback(code ? *code : -1, TextAt(args, 1), TextAt(args, 2));
        return {};
    });
    return proxy;
}

// An Android answer passed on as it came: OK for 2000, Error for any other code.
OneClickLogin::NativeCallback PassOn(SDKLogin::LoginCallBack callBack) {
    return [callBack = std::move(callBack)](std::int32_t code, const std::string& msg, const std::string& data) {
        notifyLoginCallbackOnUiThread(code == kSucceed ? ResultCode::OK : ResultCode::Error, msg, data, callBack);
    };
}

nlohmann::json JsonOf(const Host::Any& value) {
    if (const auto* text = Host::As<std::string>(value)) return *text;
    if (const auto* flag = Host::As<bool>(value)) return *flag;
    if (const auto* n = Host::As<int>(value)) return *n;
    if (const auto* n = Host::As<std::int64_t>(value)) return *n;
    if (const auto* n = Host::As<double>(value)) return *n;
    if (const auto* json = Host::As<nlohmann::json>(value)) return *json;
    return nullptr;
}

}  // namespace

OneClickLoginArgs::OneClickLoginArgs(const Map& dictionary) : Args(dictionary) {
    for (const auto& [key, value] : dictionary) order_.push_back(key);
}

OneClickLoginArgs& OneClickLoginArgs::SetValue(const std::string& key, nlohmann::json value) {
    if (!Has(key)) order_.push_back(key);
    (*this)[key] = std::move(value);
    return *this;
}

OneClickLoginArgs& OneClickLoginArgs::Put(const std::string& key, const std::optional<std::string>& value) {
    return SetValue(key, value.value_or(""));
}

OneClickLoginArgs& OneClickLoginArgs::SetPrivacyDefaultChecked(bool value) {
    return SetValue("privacyDefaultChecked", value);
}

std::string OneClickLoginArgs::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const std::string& key : order_)
        if (const auto it = find(key); it != end()) json[key] = it->second;
    // Members added to the map directly come after, in the map's order.
    for (const auto& [key, value] : *this)
        if (!json.contains(key)) json[key] = value;
    return json.dump();
}

void OneClickLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<OneClickLogin>(Login::Platform::OneClickLogin);
}

OneClickLogin::OneClickLogin() : Proxy(Login::Platform::OneClickLogin) {}

Host::Any OneClickLogin::Invoke(std::string_view operation, const std::vector<Host::Any>& args) {
    const auto callbackAt = [&args](std::size_t index) {
        const auto* callBack = index < args.size() ? Host::As<SDKLogin::LoginCallBack>(args[index]) : nullptr;
        return callBack ? *callBack : SDKLogin::LoginCallBack();
    };
    if (operation == "VerifySelfNumberToken") {
        const auto* timeout = args.empty() ? nullptr : Host::As<std::int32_t>(args[0]);
        VerifySelfNumberToken(timeout ? *timeout : 0, callbackAt(1));
    } else if (operation == "CancelLogin") {
        const auto* animate = args.empty() ? nullptr : Host::As<bool>(args[0]);
        CancelLogin(animate && *animate, callbackAt(1));
    } else if (operation == "HideLoginLoading") {
        HideLoginLoading();
    } else if (operation == "IsInsertedSimCard") {
        return IsInsertedSimCard();
    } else if (operation == "GetCurrentCarrierName") {
        if (auto name = GetCurrentCarrierName()) return *name;
    } else if (operation == "GetCurrentMobileNetworkName") {
        if (auto name = GetCurrentMobileNetworkName()) return *name;
    } else if (operation == "IsDeviceCellularDataEnable") {
        return IsDeviceCellularDataEnable();
    } else if (operation == "NotifyAuthorizeSucceed") {
        NotifyAuthorizeSucceed();
    }
    return {};
}

JavaObject OneClickLogin::GetAndroidOneClickLogin() {
    if (androidOneClickLogin_.IsNull()) androidOneClickLogin_ = JavaObject(kAndroidClass);
    return androidOneClickLogin_;
}

void OneClickLogin::LoadKept() {
    mUserId = Utils::ProtectedValues::Get(PREFS_LAST_ONE_CLICK_ADDRESS);
    mToken = Utils::ProtectedValues::Get(PREFS_LAST_ONE_CLICK_PASSWORD);
}

void OneClickLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& /*config1*/,
                         const std::optional<std::string>& /*config2*/, bool /*debugMode*/) {
    Log("One click login Init Start.");
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::OneClickLogin);
    if (!parameter) {
        Log("一键登陆账号初始化: 账号登录参数没有配置");
        notifyLoginCallbackOnUiThread(ResultCode::Error, "One click login init, config is empty.", {}, callBack);
        return;
    }
    LoadKept();
    if (Blank(parameter->AppKey.value_or(""))) {
        notifyLoginCallbackOnUiThread(ResultCode::Error, "One click login init fail, app key is empty.", {}, callBack);
        Log("一键登陆账号初始化: app key 不能为空.");
        return;
    }
    try {
        // A copy: the parameter's own settings stay as they are.
        OneClickLoginArgs settings;
        if (parameter->Args) {
            for (const auto& [key, value] : *parameter->Args) settings.SetValue(key, JsonOf(value));
        } else if (parameter->Extras) {
            for (const auto& [key, value] : *parameter->Extras) settings.SetValue(key, value);
        }
        if (!settings.Has("alertTitle")) settings.SetAlertTitle(Host::AppInfo::ProductName());
        if (!settings.Has("authKey")) settings.SetAuthKey(parameter->AppKey);
        Log("One click login Init Android Start.");
        GetAndroidOneClickLogin().Call("init", settings.ToJson(), CallbackProxy(PassOn(callBack)));
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("One click login init failed.e=") + e.what());
        notifyLoginCallbackOnUiThread(ResultCode::Error, e.what(), {}, callBack);
    }
}

void OneClickLogin::Login(SDKLogin::LoginCallBack callBack, bool /*force*/, const std::string& /*pers*/) {
    Log("One click login start.");
    if (!Blank(mUserId) && !Blank(mToken)) {
        Log("One click login success while already login.");
        notifyLoginCallbackOnUiThread(ResultCode::OK, "Already login.", {}, callBack);
        return;
    }
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::OneClickLogin);
    if (!parameter) {
        notifyLoginCallbackOnUiThread(ResultCode::Error, "One click login, config is empty.", {}, callBack);
        Log("一键登录失败: 账号登录参数没有配置");
        return;
    }
    if (!parameter->InitSuccess) {
        notifyLoginCallbackOnUiThread(ResultCode::Error, "Fail one click login while init flag failed.", {}, callBack);
        Log("一键登录：初始化未完成");
        return;
    }
    // The answer's work (the token read, the credentials set) runs on the main thread, where the
    // account layer reads them.
    const NativeCallback answer = [callBack](std::int32_t code, const std::string& msg, const std::string& data) {
        VynThreadMgr::RunInMainThread([callBack, code, msg, data] {
            try {
                Log("One click login callback.message=" + msg);
                std::string token;
                if (!Blank(data)) {
                    std::string error;
                    const auto parsed = ReplyValues::Parse(data, error);
                    if (parsed && parsed->is_object()) token = ReplyValues::Text(*parsed, "oneClickLoginToken");
                }
                const ResultCode result = code == kSucceed ? ResultCode::OK : ResultCode::Error;
                if (Blank(token)) {
                    const std::string message = code == kCanceled ? "user canceled" : msg;
                    Log(Host::Format("One click login callback failed. msg = {0}, data = {1}", message,
                                     CredentialText::Redact(data)));
                    if (callBack) callBack(result, message, std::string());
                    return;
                }
                Login::Proxy* self = Login::Proxy::P(Login::Platform::OneClickLogin);
                if (!self) throw std::runtime_error("the one click login channel is gone");
                self->mUserId = "AUTH_BY_ONE_CLICK";
                self->mToken = nlohmann::json{{"one_click_login_token", token}}.dump();
                Log("One click login callback success.");
                if (callBack) callBack(result, "", std::string());
            } catch (...) {
                const std::string failure = Host::CaughtException::Current().message;
                CredentialText::LogError("One click login callback exception.e=" + failure);
                if (callBack) callBack(ResultCode::Error, failure, std::string());
            }
        });
    };
    try {
        GetAndroidOneClickLogin().Call("login", std::int32_t{10}, CallbackProxy(answer));
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("One click login failed.e=") + e.what());
        notifyLoginCallbackOnUiThread(ResultCode::Error, e.what(), std::string(), callBack);
    }
}

void OneClickLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool /*force*/) {
    Log("One click login RefreshAccessToken.");
    LoadKept();
    if (!SDKAuthImplement::GetPlatformInitParameter(Login::Platform::OneClickLogin)) {
        notifyLoginCallbackOnUiThread(ResultCode::Error, "One click login refresh token, config is empty.", {},
                                      callBack);
        Log("One click login RefreshAccessToken...params not config");
        return;
    }
    if (Blank(mUserId) || Blank(mToken)) {
        Log("One click login RefreshAccessToken...failed, msg:Not Exit Local one click login data");
        notifyLoginCallbackOnUiThread(ResultCode::Error, "Not Exit Local one click login data", {}, callBack);
        return;
    }
    SDKAuthChannelUserInfo info;
    info.UserId = mUserId;
    info.Token = mToken;
    UserInfo = info;
    Log("One click login RefreshAccessToken...success");
    notifyLoginCallbackOnUiThread(ResultCode::OK, "", {}, callBack);
}

void OneClickLogin::Logout(SDKLogin::LoginCallBack callBack) {
    Log("One click logout.");
    mUserId.clear();
    mToken.clear();
    UserInfo.reset();
    Utils::ProtectedValues::Set(PREFS_LAST_ONE_CLICK_ADDRESS, "");
    Utils::ProtectedValues::Set(PREFS_LAST_ONE_CLICK_PASSWORD, "");
    notifyLoginCallbackOnUiThread(ResultCode::OK, "", {}, callBack);
}

void OneClickLogin::VerifySelfNumberToken(std::int32_t timeout, SDKLogin::LoginCallBack callBack) {
    try {
        GetAndroidOneClickLogin().Call("verifySelfNumberToken", timeout, CallbackProxy(PassOn(callBack)));
    } catch (const std::exception& e) {
        notifyLoginCallbackOnUiThread(ResultCode::Error, e.what(), {}, callBack);
    }
}

void OneClickLogin::CancelLogin(bool animate, SDKLogin::LoginCallBack callBack) {
    try {
        GetAndroidOneClickLogin().Call("cancelLogin", animate, CallbackProxy(PassOn(callBack)));
    } catch (const std::exception& e) {
        notifyLoginCallbackOnUiThread(ResultCode::Error, e.what(), {}, callBack);
    }
}

void OneClickLogin::HideLoginLoading() {
    try {
        GetAndroidOneClickLogin().Call("hideLoginLoading");
    } catch (const std::exception& e) {
        Log(std::string("One click login hideLoginLoading failed.e=") + e.what());
    }
}

bool OneClickLogin::IsInsertedSimCard() {
    try {
        return GetAndroidOneClickLogin().Call<bool>("isSimSupportedOk");
    } catch (const std::exception& e) {
        Log(std::string("One click login isSimSupportedOk failed.e=") + e.what());
        return false;
    }
}

std::optional<std::string> OneClickLogin::GetCurrentCarrierName() {
    try {
        return GetAndroidOneClickLogin().Call<std::optional<std::string>>("getCurrentCarrierName");
    } catch (const std::exception& e) {
        Log(std::string("One click login getCurrentCarrierName failed.e=") + e.what());
        return std::nullopt;
    }
}

bool OneClickLogin::IsDeviceCellularDataEnable() {
    try {
        return GetAndroidOneClickLogin().Call<bool>("isDeviceCellularDataEnable",
                                                    Utils::CommonUtil::GetAndroidCurrentActivity());
    } catch (const std::exception& e) {
        Log(std::string("One click login isDeviceCellularDataEnable failed.e=") + e.what());
        return false;
    }
}

std::optional<std::string> OneClickLogin::GetCurrentMobileNetworkName() {
    try {
        return GetAndroidOneClickLogin().Call<std::optional<std::string>>(
            "getCurrentMobileNetworkName", Utils::CommonUtil::GetAndroidCurrentActivity());
    } catch (const std::exception& e) {
        Log(std::string("One click login getCurrentMobileNetworkName failed.e=") + e.what());
        return std::nullopt;
    }
}

void OneClickLogin::NotifyAuthorizeSucceed() {
    const auto account = SDKAuth::AuthResultInfo();
    if (!account) return;
    SaveOneClickLoginInfo(account->GetAccountPhoneNumber().value_or(""), account->phone_password);
}

void OneClickLogin::SaveOneClickLoginInfo(const std::string& phoneNumber, const std::string& password) {
    if (Blank(phoneNumber) || Blank(password)) return;
    const std::string credential = nlohmann::json{{"password", password}}.dump();
    Utils::ProtectedValues::Set(PREFS_LAST_ONE_CLICK_ADDRESS, phoneNumber);
    Utils::ProtectedValues::Set(PREFS_LAST_ONE_CLICK_PASSWORD, credential);
    mUserId = phoneNumber;
    mToken = credential;
}

std::string OneClickLogin::GetOneClickLoginAddressSaved(const std::string& defaultValue) {
    const std::string kept = Utils::ProtectedValues::Get(PREFS_LAST_ONE_CLICK_ADDRESS);
    return kept.empty() ? defaultValue : kept;
}

bool OneClickLogin::IsOneClickLoginPasswordSaved() {
    return !Blank(Utils::ProtectedValues::Get(PREFS_LAST_ONE_CLICK_PASSWORD));
}

}  // namespace Vyn
