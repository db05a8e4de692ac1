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

constexpr std::int32_t kWrongTypes = -1;

MireloLogin* Registered() {
    return Login::RegisteredAs<MireloLogin>(Login::Platform::Mirelo);
}

std::pair<std::int32_t, std::string> Status(const std::vector<Value>& args) {
    if (Login::ArgsAre<std::int32_t, std::string>(args))
        return {Login::ArgAt<std::int32_t>(args, 0), Login::ArgAt<std::string>(args, 1)};
    return {kWrongTypes, Login::kWrongListenerArguments};
}

std::shared_ptr<Platform::Android::JavaProxy> MakeListener() {
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kMireloListener);
    listener->On("initCallback", [](const std::vector<Value>& args) -> Value {
        auto [code, message] = Status(args);
        Log("SDKAuthMirelo onInitResult:" + message);
        VynThreadMgr::RunInMainThread([code = code, message = message] {
            if (MireloLogin* self = Registered()) self->OnInitResult(code, message);
        });
        return {};
    });
    listener->On("loginCallback", [](const std::vector<Value>& args) -> Value {
        const bool typed = Login::ArgsAre<std::int32_t, std::string, std::string, std::string>(args);
        const std::string message =
            typed ? Login::ArgAt<std::string>(args, 1) : std::string(Login::kWrongListenerArguments);
        // The user id and token stay out of the log.
        Log("SDKAuthMirelo onLoginResult:" + message);
        VynThreadMgr::RunInMainThread([code = typed ? Login::ArgAt<std::int32_t>(args, 0) : kWrongTypes, message,
                                       userId = typed ? Login::ArgAt<std::string>(args, 2) : std::string(),
                                       token = typed ? Login::ArgAt<std::string>(args, 3) : std::string()] {
            if (MireloLogin* self = Registered()) self->OnLoginResult(code, message, userId, token);
        });
        return {};
    });
    listener->On("onLogoutResult", [](const std::vector<Value>& args) -> Value {
        auto [code, message] = Status(args);
        Log("SDKAuthMirelo onLogoutResult:" + message);
        VynThreadMgr::RunInMainThread([code = code, message = message] {
            if (MireloLogin* self = Registered()) self->OnLogoutResult(code, message);
        });
        return {};
    });
    return listener;
}
}  // namespace

void MireloLogin::BootstrapInit() {
    if (!Login::Proxy::P(Login::Platform::Mirelo))
        Login::Proxy::Register(std::make_shared<MireloLogin>(Login::Platform::Mirelo));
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
        hasClass_ = true;
        JavaClass(Platform::Android::kMireloLoginClass)
            .CallStatic("initSDK", Utils::CommonUtil::GetAndroidCurrentActivity(), appKey, mListener);
    } catch (const std::exception& e) {
        hasClass_ = false;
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
    if (!hasClass_) return;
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
    if (!hasClass_) return;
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
