#include "services/Runtime/Auth/Login/TwitterLogin.h"

#include <exception>
#include <memory>
#include <utility>

#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynLogin.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
using CredentialText::Log;
using Login::ResultCode;
using Platform::Android::JavaClass;
using Platform::Android::Value;

TwitterLogin* Registered() {
    return Login::RegisteredAs<TwitterLogin>(Login::Platform::Twitter);
}

std::shared_ptr<Platform::Android::JavaProxy> MakeListener() {
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kTwitterLoginListener);
    listener->On("onInitResult",
                 Login::InitResultHandler<TwitterLogin>(Login::Platform::Twitter, "SDKAuthTwitter onInitResult:"));
    listener->On("onLoginResult", [](const std::vector<Value>& args) -> Value {
        const bool typed = Login::ArgsAre<bool, std::string, std::string>(args);
        VynThreadMgr::RunInMainThread(
            [success = typed && Login::ArgAt<bool>(args, 0),
             message = typed ? Login::ArgAt<std::string>(args, 1) : std::string(Login::kWrongListenerArguments),
             token = typed ? Login::ArgAt<std::string>(args, 2) : std::string()] {
                if (TwitterLogin* self = Registered()) self->OnLoginResult(success, message, token);
            });
        return {};
    });
    return listener;
}
}  // namespace

void TwitterLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<TwitterLogin>(Login::Platform::Twitter);
}

void TwitterLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                        const std::optional<std::string>&, bool) {
    Log("Twitter Start Init...");
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::Twitter);
    _clientId = parameter ? parameter->AppId.value_or("") : std::string();
    _clientSecret = parameter ? parameter->AppKey.value_or("") : std::string();
    _redirectURL = parameter ? parameter->RedirectURL : std::string();
    // A secret the parameter does not carry comes from the deployment's configuration.
    if (_clientSecret.empty()) _clientSecret = SDKAuthParameterTool::GetValue(AuthParameterKey::TwitterClientSecret);
    mInitCallBack = std::move(callBack);
    const char* missing = _clientId.empty()       ? "Twitter Init error:AppId (Client Id) is Null"
                          : _clientSecret.empty() ? "Twitter Init error:AppKey(Client Secret) is Null"
                          : _redirectURL.empty()  ? "Twitter Init error:RedirectURL is Null"
                                                  : nullptr;
    if (missing) {
        if (mInitCallBack) mInitCallBack(ResultCode::Error, missing, Host::Any{});
        return;
    }
    try {
        mHasManager = true;
        mListener = MakeListener();
        JavaClass(Platform::Android::kTwitterLoginClass)
            .CallStatic("Initialize", Utils::CommonUtil::GetAndroidCurrentActivity(), _clientId, _redirectURL,
                        _clientSecret, mListener);
    } catch (const std::exception& e) {
        mHasManager = false;
        CredentialText::LogError(std::string("Twitter Init error.e=") + e.what());
        if (mInitCallBack)
            mInitCallBack(ResultCode::Error, std::string("Twitter Init error.e=") + e.what(), Host::Any{});
    }
}

void TwitterLogin::OnInitResult(bool success, const std::string& message, const std::string& data) {
    if (mInitCallBack) mInitCallBack(success ? ResultCode::OK : ResultCode::Error, message, data);
}

void TwitterLogin::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    Log("Twitter Start Login...");
    mLoginCallBack = std::move(callBack);
    // Without an init there is no class to ask.
    if (!mHasManager) {
        if (auto answer = std::exchange(mLoginCallBack, nullptr))
            answer(ResultCode::Error, "Twitter login before init.", std::string());
        return;
    }
    try {
        JavaClass(Platform::Android::kTwitterLoginClass).CallStatic("Login");
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("Twitter Login error.e=") + e.what());
        if (auto answer = std::exchange(mLoginCallBack, nullptr))
            answer(ResultCode::Error, std::string("Twitter Login error.e=") + e.what(), std::string());
    }
}

void TwitterLogin::OnLoginResult(bool success, const std::string& message, const std::string& accessToken) {
    if (success) {
        Log("SDKAuthTwitter onLoginResult success");
        mUserId = kUserId;
        mToken = accessToken;
    } else {
        Log("SDKAuthTwitter onLoginResult Failed,message is : " + message);
    }
    if (auto answer = std::exchange(mLoginCallBack, nullptr))
        answer(success ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void TwitterLogin::Logout(SDKLogin::LoginCallBack callBack) {
    mLogOutCallBack = std::move(callBack);
    if (mLogOutCallBack) mLogOutCallBack(ResultCode::OK, "success", std::string());
}

void TwitterLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    if (callBack) callBack(ResultCode::Error, "Not support refresh token.", std::string());
}

}  // namespace Vyn
