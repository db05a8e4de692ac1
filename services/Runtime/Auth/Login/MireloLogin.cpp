#include "services/Runtime/Auth/Login/MireloLogin.h"

#include <exception>
#include <memory>
#include <utility>

#include "platform/android/JavaClass.h"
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
using Platform::Android::Value;

std::shared_ptr<Platform::Android::JavaProxy> MakeListener() {
    constexpr Login::Platform kPlatform = Login::Platform::Mirelo;
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kMireloListener);
    listener->On("initCallback", Login::StatusHandler<MireloLogin>(
                                     kPlatform, "SDKAuthMirelo onInitResult:", &MireloLogin::OnInitResult));
    listener->On("loginCallback", Login::TokenLoginHandler<MireloLogin>(
                                      kPlatform, "SDKAuthMirelo onLoginResult:", &MireloLogin::OnLoginResult));
    listener->On("onLogoutResult", Login::StatusHandler<MireloLogin>(
                                       kPlatform, "SDKAuthMirelo onLogoutResult:", &MireloLogin::OnLogoutResult));
    return listener;
}
}  // namespace

void MireloLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<MireloLogin>(Login::Platform::Mirelo);
}

void MireloLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                       const std::optional<std::string>&, bool) {
    mInitCallback = std::move(callBack);
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::Mirelo);
    appKey = parameter ? parameter->AppKey.value_or("") : std::string();
    if (appKey.empty()) {
        if (mInitCallback) mInitCallback(ResultCode::Error, "Mirelo Init error:AppKey is Null", Host::Any{});
        return;
    }
    // A failing "initSDK" is answered as an init error (the Part leaves it open); the class then
    // counts as not reached.
    try {
        mListener = MakeListener();
        mHasClass = true;
        JavaClass(Platform::Android::kMireloLoginClass)
            .CallStatic("initSDK", Utils::CommonUtil::GetAndroidCurrentActivity(), appKey, mListener);
    } catch (const std::exception& e) {
        mHasClass = false;
        CredentialText::LogError(std::string("Mirelo Init error.e=") + e.what());
        if (mInitCallback)
            mInitCallback(ResultCode::Error, std::string("Mirelo Init error:") + e.what(), std::string());
    }
}

void MireloLogin::OnInitResult(std::int32_t code, const std::string& message) {
    if (mInitCallback) mInitCallback(code == 0 ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void MireloLogin::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    mLoginCallback = std::move(callBack);
    if (!mHasClass) return;
    try {
        JavaClass(Platform::Android::kMireloLoginClass).CallStatic("login");
    } catch (const std::exception& e) {
        if (mLoginCallback) mLoginCallback(ResultCode::Error, e.what(), std::string());
    }
}

void MireloLogin::OnLoginResult(std::int32_t code, const std::string& message, const std::string& userId,
                                const std::string& token) {
    ResultCode answer = ResultCode::Error;
    if (code == 0) {
        if (Login::Proxy* adapter = Login::Proxy::P(Login::Platform::Mirelo)) {
            adapter->mUserId = userId;
            adapter->mToken = token;
        }
        answer = ResultCode::OK;
    } else if (code == 1) {
        answer = ResultCode::Cancel;
    }
    if (mLoginCallback) mLoginCallback(answer, message, std::string());
}

void MireloLogin::Logout(SDKLogin::LoginCallBack callBack) {
    mLogoutCallback = std::move(callBack);
    if (!mHasClass) return;
    try {
        JavaClass(Platform::Android::kMireloLoginClass).CallStatic("logout");
    } catch (const std::exception& e) {
        if (mLogoutCallback) mLogoutCallback(ResultCode::Error, e.what(), std::string());
    }
}

void MireloLogin::OnLogoutResult(std::int32_t code, const std::string& message) {
    if (mLogoutCallback) mLogoutCallback(code == 0 ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void MireloLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    if (callBack) callBack(ResultCode::Error, "Not support refresh token.", std::string());
}

}  // namespace Vyn
