#include "services/Runtime/Auth/Login/WechatLoginProxy.h"

#include <exception>
#include <memory>
#include <utility>

#include "host/base/Format.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/Login/WechatOAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using Login::ResultCode;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;

constexpr const char* kListener = "com.vyn.sdk.pay.wechat.WechatListener";

WechatLoginProxy* Registered() {
    return Login::RegisteredAs<WechatLoginProxy>(Login::Platform::OpenWeixin);
}

void Answer(const SDKLogin::LoginCallBack& callBack, ResultCode code, const std::string& message, Host::Any data) {
    if (callBack) callBack(code, message, data);
}

// (code, message) of a listener call, each read alone: a code of another type reads -1, a message
// of another type "".
std::pair<std::int32_t, std::string> Status(const std::vector<Value>& args) {
    const auto* code = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
    const auto* message = args.size() < 2 ? nullptr : std::get_if<std::string>(&args[1]);
    return {code ? *code : -1, message ? *message : std::string()};
}

std::shared_ptr<JavaProxy> MakeListener() {
    auto listener = std::make_shared<JavaProxy>(kListener);
    listener->On("onInitCallBack",
                 Login::CodeMessageHandler(Login::Platform::OpenWeixin, "WechatAuthListener onInitCallBack", Status,
                                           &WechatLoginProxy::OnInitCallBack));
    listener->On("onLoginCallBack", [](const std::vector<Value>& args) -> Value {
        auto [code, message] = Status(args);
        const auto* text = args.size() < 3 ? nullptr : std::get_if<std::string>(&args[2]);
        const std::string data = text ? *text : std::string();
        // The data is the authorization code: it stays out of the line.
        Log(Host::Format("WechatAuthListener onLoginCallBack code: {0}, message: {1}", code, message));
        VynThreadMgr::RunInMainThread([code = code, message = message, data] {
            if (WechatLoginProxy* self = Registered()) self->OnLoginCallBack(code, message, data);
        });
        return {};
    });
    return listener;
}

std::string FullText(const std::exception& e) {
    return std::string("AndroidJavaException: ") + e.what();
}

// The kept tokens and the adapter's credentials.
void Keep(const WechatOAuth::Tokens& tokens) {
    WechatLoginProxy::SaveWechatData(tokens.accessToken, tokens.refreshToken, tokens.openId);
    if (WechatLoginProxy* self = Registered()) {
        self->mUserId = tokens.openId;
        self->mToken = tokens.accessToken;
    }
}

}  // namespace

void WechatLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<WechatLoginProxy>(Login::Platform::OpenWeixin);
}

WechatLoginProxy::WechatLoginProxy() : Proxy(Login::Platform::OpenWeixin) {}

Host::Any WechatLoginProxy::Invoke(std::string_view operation, const std::vector<Host::Any>& /*args*/) {
    if (operation == "IsWechatAppInstalled") return IsWechatAppInstalled();
    return {};
}

JavaObject WechatLoginProxy::Activity() {
    if (!_activityLookedUp) {
        _activityLookedUp = true;
        _activity = Utils::CommonUtil::GetAndroidCurrentActivity();
        if (_activity.IsNull()) CredentialText::Warning("WechatLoginProxy: no current activity.");
    }
    return _activity;
}

void WechatLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& /*config1*/,
                            const std::optional<std::string>& /*config2*/, bool /*debugMode*/) {
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::OpenWeixin);
    _appId = parameter ? parameter->AppId : std::nullopt;
    _initCallBack = callBack;
    try {
        _listener = MakeListener();
        JavaClass(kAndroidClass).CallStatic("initialize", Activity(), _appId.value_or(""), _listener);
    } catch (const std::exception& e) {
        _initCallBack = nullptr;
        Answer(callBack, ResultCode::Error, "Exception call android native.e=" + FullText(e), std::string());
    }
}

void WechatLoginProxy::OnInitCallBack(std::int32_t code, const std::string& message) {
    Answer(_initCallBack, code == 0 ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void WechatLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool /*force*/, const std::string& /*pers*/) {
    _loginCallBack = callBack;
    try {
        JavaClass(kAndroidClass).CallStatic("login");
    } catch (const std::exception& e) {
        _loginCallBack = nullptr;
        Answer(callBack, ResultCode::Error, FullText(e), std::string());
    }
}

void WechatLoginProxy::OnLoginCallBack(std::int32_t code, const std::string& message, const std::string& data) {
    if (code == 0) {
        GetWechatAccessToken(data);
        return;
    }
    Answer(_loginCallBack, ResultCode::Error, message, data);
}

void WechatLoginProxy::GetWechatAccessToken(const std::string& code) {
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::OpenWeixin);
    // The answer goes to the callback of the last Login, as it stands when the exchange answers.
    WechatOAuth::Exchange(code, parameter ? parameter->Udid.value_or("") : std::string(), Keep,
                          [](ResultCode result, const std::string& message, const Host::Any& data) {
                              if (WechatLoginProxy* self = Registered())
                                  Answer(self->_loginCallBack, result, message, data);
                          });
}

void WechatLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool /*force*/) {
    WechatOAuth::Refresh(_appId.value_or(""), Utils::ProtectedValues::Get(VYN_WX_REFRESHTOKEN), Keep, false,
                         std::move(callBack));
}

void WechatLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    mUserId.clear();
    mToken.clear();
    SaveWechatData("", "", "");
    Answer(callBack, ResultCode::OK, "success", std::string());
}

bool WechatLoginProxy::IsWechatAppInstalled() {
    try {
        return JavaClass(kAndroidClass).CallStatic<bool>("isWechatAppInstalled");
    } catch (const std::exception& e) {
        Log(std::string("Exception check IsWechatAppInstalled.e=") + e.what());
        return false;
    }
}

void WechatLoginProxy::SaveWechatData(const std::string& accessToken, const std::string& refreshToken,
                                      const std::string& openId) {
    Utils::ProtectedValues::Set(VYN_WX_ACCESSOTKEN, accessToken);
    Utils::ProtectedValues::Set(VYN_WX_REFRESHTOKEN, refreshToken);
    Utils::ProtectedValues::Set(VYN_WX_OPENID, openId);
}

}  // namespace Vyn
