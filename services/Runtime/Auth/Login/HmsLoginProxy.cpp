#include "services/Runtime/Auth/Login/HmsLoginProxy.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynLogin.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
using CredentialText::Log;
using Login::ResultCode;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::Value;

constexpr std::int32_t kWrongTypes = -1;

HmsLoginProxy* Registered() {
    return Login::RegisteredAs<HmsLoginProxy>(Login::Platform::HuaweiHms);
}

// The failure's full text, as the Part answers it: its type and message (no stack here).
std::string FullText(const std::exception& e) {
    return std::string("AndroidJavaException: ") + e.what();
}

// (code, message) of a listener call, or (-1, the wrong-types text).
std::pair<std::int32_t, std::string> Status(const std::vector<Value>& args) {
    if (args.size() >= 2 && Login::IsArg<std::int32_t>(args[0]) && Login::IsArg<std::string>(args[1]))
        return {Login::ArgAt<std::int32_t>(args, 0), Login::ArgAt<std::string>(args, 1)};
    return {kWrongTypes, Login::kWrongListenerArguments};
}

std::shared_ptr<Platform::Android::JavaProxy> MakeInitListener(SDKLogin::ExitCallBack callBack) {
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kHmsListener);
    const std::pair<const char*, ResultCode> events[] = {
        {"onAntiAddiction", ResultCode::AntiAddiction},
        {"onRejectPrivacyAgreement", ResultCode::RejectPrivacyProtocol},
        {"onMustUpdateExit", ResultCode::MustUpdate}};
    for (const auto& [method, code] : events) {
        listener->On(method, [method = std::string(method), code = code, callBack](const std::vector<Value>&) -> Value {
            Log("HmsInitListener " + method);
            VynThreadMgr::RunInMainThread([callBack, code, method] {
                if (callBack) callBack(code, method);
            });
            return {};
        });
    }
    return listener;
}

std::shared_ptr<Platform::Android::JavaProxy> MakeAuthListener() {
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kHmsListener);
    listener->On("onInitCallBack",
                 Login::CodeMessageHandler(Login::Platform::HuaweiHms, "HmsAuthListener onInitCallBack", Status,
                                           &HmsLoginProxy::OnInitCallBack));
    listener->On("onLoginCallBack", [](const std::vector<Value>& args) -> Value {
        auto [code, message] = Status(args);
        Value account = args.size() == 3 ? args[2] : Value{};
        // The account object's own text form would carry no more than this; its tokens stay out.
        Log(Host::Format("HmsAuthListener onLoginCallBack code: {0}, message: {1}, data: {2}", code, message,
                         std::holds_alternative<std::monostate>(account) ? "null" : "AuthAccount"));
        VynThreadMgr::RunInMainThread([code = code, message = message, account = std::move(account)] {
            if (HmsLoginProxy* self = Registered()) self->OnLoginCallBack(code, message, account);
        });
        return {};
    });
    listener->On("onLogoutCallBack",
                 Login::CodeMessageHandler(Login::Platform::HuaweiHms, "HmsAuthListener onLogoutCallBack", Status,
                                           &HmsLoginProxy::OnLogoutCallBack));
    return listener;
}

// A text of the account object; none when it answers null or the call fails.
std::optional<std::string> AccountText(const JavaObject& account, const char* method) {
    if (account.IsNull()) return std::nullopt;
    try {
        return account.Call<std::optional<std::string>>(method);
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("HMS account ") + method + " failed.e=" + e.what());
        return std::nullopt;
    }
}
}  // namespace

void HmsLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<HmsLoginProxy>(Login::Platform::HuaweiHms);
}

void HmsLoginProxy::InitSDK(SDKLogin::ExitCallBack callBack) {
    Log("HMS...init");
    try {
        _initListener = MakeInitListener(std::move(callBack));
        JavaClass(Platform::Android::kHmsSdkClass)
            .CallStatic("init", Utils::CommonUtil::GetAndroidCurrentActivity(), _initListener);
    } catch (const std::exception& e) {
        CredentialText::LogError("HMS InitSDK error.e=" + FullText(e));
    }
}

void HmsLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                         const std::optional<std::string>&, bool) {
    Log("HMS Login...init.");
    _initCallBack = std::move(callBack);
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::HuaweiHms);
    _appId = parameter ? parameter->AppId.value_or("") : std::string();
    try {
        _authListener = MakeAuthListener();
        JavaClass(Platform::Android::kHmsSdkClass)
            .CallStatic("initialize", Utils::CommonUtil::GetAndroidCurrentActivity(), std::string("login"),
                        _authListener);
    } catch (const std::exception& e) {
        if (_initCallBack) _initCallBack(ResultCode::Error, FullText(e), std::string());
    }
}

void HmsLoginProxy::OnInitCallBack(std::int32_t code, const std::string& message) {
    if (_initCallBack) _initCallBack(code == Success ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void HmsLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    Log("HMS Login...login.");
    _loginCallBack = std::move(callBack);
    try {
        JavaClass(Platform::Android::kHmsSdkClass).CallStatic("login");
    } catch (const std::exception& e) {
        if (_loginCallBack) _loginCallBack(ResultCode::Error, FullText(e), std::string());
    }
}

void HmsLoginProxy::OnLoginCallBack(std::int32_t code, const std::string& message, const Value& account) {
    if (code != Success) {
        if (_loginCallBack) _loginCallBack(ResultCode::Error, message, std::string());
        return;
    }
    const auto* ref = std::get_if<Platform::Android::ObjectRef>(&account);
    const JavaObject object(ref ? *ref : nullptr);
    const auto text = [](const std::optional<std::string>& value) -> nlohmann::ordered_json {
        if (value) return *value;
        return nullptr;
    };
    nlohmann::ordered_json token = nlohmann::ordered_json::object();
    token["id_token"] = text(AccountText(object, "getIdToken"));
    token["authorization_code"] = text(AccountText(object, "getAuthorizationCode"));
    if (Login::Proxy* adapter = Login::Proxy::P(Login::Platform::HuaweiHms)) {
        adapter->mUserId = AccountText(object, "getEmail").value_or("") + "_" + _appId;
        adapter->mToken = token.dump();
    }
    if (_loginCallBack) _loginCallBack(ResultCode::OK, message, object);
}

void HmsLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    Log("HMS Login...logout.");
    _logoutCallBack = std::move(callBack);
    try {
        JavaClass(Platform::Android::kHmsSdkClass).CallStatic("signOut");
    } catch (const std::exception& e) {
        if (_logoutCallBack) _logoutCallBack(ResultCode::Error, FullText(e), std::string());
    }
}

void HmsLoginProxy::OnLogoutCallBack(std::int32_t code, const std::string& message) {
    if (_logoutCallBack) _logoutCallBack(code == Success ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void HmsLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    if (callBack) callBack(ResultCode::Error, "Not support refresh token.", std::string());
}

}  // namespace Vyn
