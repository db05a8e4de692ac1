#include "services/Runtime/Auth/Login/VKLogin.h"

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
#include "services/Runtime/Utils/ProtectedValues.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
using CredentialText::Log;
using Login::ResultCode;
using Platform::Android::JavaClass;
using Platform::Android::Value;
namespace Protected = Utils::ProtectedValues;

std::shared_ptr<Platform::Android::JavaProxy> MakeListener() {
    constexpr Login::Platform kPlatform = Login::Platform::VK;
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kVkLoginListener);
    listener->On("initCallback",
                 Login::StatusHandler<VKLogin>(kPlatform, "SDKAuthVK onInitResult:", &VKLogin::OnInitResult));
    listener->On("loginCallback",
                 Login::TokenLoginHandler<VKLogin>(kPlatform, "SDKAuthVK onLoginResult:", &VKLogin::OnLoginResult));
    listener->On("logoutCallback",
                 Login::StatusHandler<VKLogin>(kPlatform, "SDKAuthVK logoutCallback:", &VKLogin::OnLogoutResult));
    return listener;
}
}  // namespace

void VKLogin::BootstrapInit() {
    Login::Proxy::RegisterOnce<VKLogin>(Login::Platform::VK);
}

void VKLogin::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                   const std::optional<std::string>&, bool) {
    mInitCallback = std::move(callBack);
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::VK);
    _clientId = parameter ? parameter->AppId.value_or("") : std::string();
    _clientSecret = parameter ? parameter->AppKey.value_or("") : std::string();
    if (_clientSecret.empty()) _clientSecret = SDKAuthParameterTool::GetValue(AuthParameterKey::VKClientSecret);
    try {
        mHasClass = true;
        mListener = MakeListener();
        JavaClass(Platform::Android::kVkLoginClass)
            .CallStatic("initSDK", Utils::CommonUtil::GetAndroidCurrentActivity(), mListener);
    } catch (const std::exception& e) {
        mHasClass = false;
        CredentialText::LogError(std::string("VK Init error.e=") + e.what());
        if (mInitCallback) mInitCallback(ResultCode::Error, std::string("VK Init error.e=") + e.what(), std::string());
    }
}

void VKLogin::OnInitResult(std::int32_t code, const std::string& message) {
    if (mInitCallback) mInitCallback(code == 0 ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void VKLogin::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    mLoginCallback = std::move(callBack);
    // Before an init there is no class to ask.
    if (!mHasClass) {
        if (mLoginCallback) mLoginCallback(ResultCode::Error, "VK login before init.", std::string());
        return;
    }
    try {
        JavaClass(Platform::Android::kVkLoginClass).CallStatic("login");
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("VK Login error.e=") + e.what());
        if (mLoginCallback)
            mLoginCallback(ResultCode::Error, std::string("VK Login error.e=") + e.what(), std::string());
    }
}

void VKLogin::OnLoginResult(std::int32_t code, const std::string& message, const std::string& userId,
                            const std::string& token) {
    ResultCode answer = ResultCode::Error;
    if (code == 0) {
        CacheData(userId, token);
        answer = ResultCode::OK;
    } else if (code == 1) {
        answer = ResultCode::Cancel;
    }
    if (mLoginCallback) mLoginCallback(answer, message, std::string());
}

void VKLogin::CacheData(const std::string& userId, const std::string& token) {
    Log("vk login success cacheData, userId=" + userId);
    mUserId = userId;
    mToken = token;
    Protected::Set(PREFS_LAST_UserID, userId);
    Protected::Set(PREFS_LAST_AccessToken, token);
}

void VKLogin::ClearData() {
    mUserId.clear();
    mToken.clear();
    Protected::Set(PREFS_LAST_UserID, "");
    Protected::Set(PREFS_LAST_AccessToken, "");
}

void VKLogin::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    const std::string userId = Protected::Get(PREFS_LAST_UserID);
    const std::string token = Protected::Get(PREFS_LAST_AccessToken);
    if (!userId.empty() && !token.empty()) {
        mUserId = userId;
        mToken = token;
        Log("vk login hit cache, userId=" + userId);
        if (callBack) callBack(ResultCode::OK, "vk refresh token success, hit cache.", std::string());
        return;
    }
    if (callBack) callBack(ResultCode::Error, "vk refresh token failed.", std::string());
}

void VKLogin::Logout(SDKLogin::LoginCallBack callBack) {
    mLogoutCallback = std::move(callBack);
    ClearData();
    // Before an init the kept login is forgotten and there is no class to ask.
    if (!mHasClass) {
        if (mLogoutCallback) mLogoutCallback(ResultCode::OK, "success", std::string());
        return;
    }
    try {
        JavaClass(Platform::Android::kVkLoginClass).CallStatic("logout");
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("VK Logout error.e=") + e.what());
        if (mLogoutCallback)
            mLogoutCallback(ResultCode::Error, std::string("VK Logout error.e=") + e.what(), std::string());
    }
}

void VKLogin::OnLogoutResult(std::int32_t code, const std::string& message) {
    if (mLogoutCallback) mLogoutCallback(code == 0 ? ResultCode::OK : ResultCode::Error, message, std::string());
}

}  // namespace Vyn
