#include "services/Runtime/Auth/Login/SDKAuthGoogle.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "host/device/PlatformKind.h"
#include "host/net/OAuthClient.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynLogin.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/OAuth/Browser/StandaloneBrowser.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using Login::ResultCode;
using Platform::Android::JavaClass;
using Platform::Android::Value;

SDKAuthGoogle* Registered() {
    return Login::RegisteredAs<SDKAuthGoogle>(Login::Platform::GooglePlusV3);
}

std::string ArgText(const SDKAuthInitparameter& parameter, const char* key) {
    if (!parameter.Args) return {};
    const auto it = parameter.Args->find(key);
    if (it == parameter.Args->end()) return {};
    const auto* text = Host::As<std::string>(it->second);
    return text ? *text : std::string();
}

std::shared_ptr<Platform::Android::JavaProxy> MakeListener() {
    auto listener = std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kGoogleLoginListener);
    listener->On("onInitResult",
                 Login::InitResultHandler<SDKAuthGoogle>(Login::Platform::GooglePlusV3, "SDKAuthGoogle onInitResult:"));
    listener->On("onLoginResult", [](const std::vector<Value>& args) -> Value {
        if (!Login::ArgsAre<std::int32_t, std::string, std::string, std::string, std::string>(args)) {
            VynThreadMgr::RunInMainThread([] {
                if (SDKAuthGoogle* self = Registered())
                    self->OnLoginResult(2, "", "", "", Login::kWrongListenerArguments);
            });
            return {};
        }
        VynThreadMgr::RunInMainThread(
            [result = Login::ArgAt<std::int32_t>(args, 0), id = Login::ArgAt<std::string>(args, 1),
             idToken = Login::ArgAt<std::string>(args, 2), email = Login::ArgAt<std::string>(args, 3),
             extension = Login::ArgAt<std::string>(args, 4)] {
                if (SDKAuthGoogle* self = Registered()) self->OnLoginResult(result, id, idToken, email, extension);
            });
        return {};
    });
    listener->On("onLogoutResult", [](const std::vector<Value>& args) -> Value {
        try {
            const bool typed = Login::ArgsAre<bool, std::string>(args);
            const bool success = typed && Login::ArgAt<bool>(args, 0);
            Log(std::string("SDKAuthGoogle onLogoutResult:") + (success ? "True" : "False"));
            VynThreadMgr::RunInMainThread([success, data = typed ? Login::ArgAt<std::string>(args, 1)
                                                                 : std::string(Login::kWrongListenerArguments)] {
                if (SDKAuthGoogle* self = Registered()) self->OnLogoutResult(success, data);
            });
        } catch (...) {
        }
        return {};
    });
    return listener;
}

}  // namespace

void SDKAuthGoogle::BootstrapInit() {
    Login::Proxy::RegisterOnce<SDKAuthGoogle>(Login::Platform::GooglePlusV3);
}

void SDKAuthGoogle::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
                         const std::optional<std::string>&, bool) {
    Log("Google Login init.");
    mInitCallback = std::move(callBack);
    mClientId = config1.value_or("");
    if (const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::GooglePlusV3)) {
        if (parameter->Args) {
            mClientSecret = ArgText(*parameter, "ClientSecret");
            mUrlScheme = ArgText(*parameter, "UrlScheme");
        }
        mRedirectURL = parameter->RedirectURL;
    }
    // A secret the parameter does not carry comes from the deployment's configuration.
    if (mClientSecret.empty()) mClientSecret = SDKAuthParameterTool::GetValue(AuthParameterKey::GoogleClientSecret);
    if (mClientId.empty()) mClientId = LoginAnswer::Text(SDKAuthImplement::Extension());
    if (!Host::Platform::IsAndroid()) {
        // The browser road needs no class.
        isInit = true;
        if (mInitCallback) mInitCallback(ResultCode::OK, "", std::string());
        return;
    }
    Log("SDKAuthGoogle Init");
    try {
        mListener = MakeListener();
        JavaClass(Platform::Android::kGoogleLoginClass)
            .CallStatic("Initialize", Utils::CommonUtil::GetAndroidCurrentActivity(), mClientId, mListener);
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("Google Auth NativeInit error.e=") + e.what());
        // Without the class the init would never be answered.
        if (mInitCallback)
            mInitCallback(ResultCode::Error, std::string("Google Auth NativeInit error.e=") + e.what(), std::string());
    }
}

void SDKAuthGoogle::OnInitResult(bool success, const std::string& message, const std::string& data) {
    if (mInitCallback) mInitCallback(success ? ResultCode::OK : ResultCode::Error, message, data);
}

void SDKAuthGoogle::Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) {
    Log("Google Login start.");
    mLoginCallback = std::move(callBack);
    const bool bind = pers == Utils::GlobalUtil::isBind;
    if (!Host::Platform::IsAndroid()) {
        OAuthLogin();
        return;
    }
    Log("SDKAuthGoogle Login");
    try {
        if (!Utils::CommonUtil::isGooglePlayServicesAvailable(Utils::CommonUtil::GetAndroidCurrentActivity())) {
            AnswerLogin(ResultCode::Error, Utils::GlobalUtil::sGoogleServiceNotAvailable);
            return;
        }
        if (bind || SDKAuth::IsSwitchAccount())
            JavaClass(Platform::Android::kGoogleLoginClass).CallStatic("SwitchAccount");
        else
            JavaClass(Platform::Android::kGoogleLoginClass).CallStatic("Login", force);
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("Google Auth NativeLogin error: ") + e.what());
        AnswerLogin(ResultCode::Error, std::string("Google Auth NativeLogin error: ") + e.what());
    }
}

void SDKAuthGoogle::AnswerLogin(ResultCode code, const std::string& message) {
    auto login = std::exchange(mLoginCallback, nullptr);
    auto refresh = std::exchange(mRefreshCallback, nullptr);
    if (login) login(code, message, std::string());
    if (refresh) refresh(code, message, std::string());
}

void SDKAuthGoogle::OnLoginResult(std::int32_t result, const std::string& id, const std::string& idToken,
                                  const std::string& email, const std::string& extension) {
    if (result == 1) {
        AnswerLogin(ResultCode::Error, "user canceled");
        return;
    }
    if (result != 0) {
        AnswerLogin(ResultCode::Error, extension);
        return;
    }
    Log("SDKAuthGoogle onLoginResult success");
    mUserId = id + "@" + mClientId;
    mToken = idToken;
    auto profile = std::make_shared<SDKAuthChannelUserInfo>();
    profile->UserId = mUserId;
    profile->Token = mToken;
    profile->Email = email;
    profile->JsonString = extension;
    auto* profiles = Profiles();
    if (profiles) profiles->mEmail = email;
    try {
        const auto json = nlohmann::json::parse(extension, nullptr, false);
        const auto text = [&](const char* key) {
            if (!json.is_object()) return std::string();
            const auto it = json.find(key);
            return it == json.end() || it->is_null() ? std::string()
                   : it->is_string()                 ? it->get<std::string>()
                                                     : it->dump();
        };
        profile->UserName = text("displayName");
        if (profiles) profiles->mUserName = *profile->UserName;
        profile->FirstName = text("givenName");
        profile->LastName = text("familyName");
        profile->AvatarURL = text("photoUrl");
        profile->ServerAuthCode = text("phoserverAuthCodetoUrl");
    } catch (...) {
    }
    UserInfo = profile;
    AnswerLogin(ResultCode::OK, extension);
}

void SDKAuthGoogle::Logout(SDKLogin::LoginCallBack callBack) {
    Log("Google Logout.");
    if (!isInit) {
        if (callBack) callBack(ResultCode::OK, "None initialed.", std::string());
        return;
    }
    mLogoutCallback = std::move(callBack);
    mUserId.clear();
    mToken.clear();
    if (!Host::Platform::IsAndroid()) {
        if (mLogoutCallback) mLogoutCallback(ResultCode::OK, "", std::string());
        return;
    }
    Log("SDKAuthGoogle Logout");
    try {
        JavaClass(Platform::Android::kGoogleLoginClass).CallStatic("Logout");
    } catch (const std::exception& e) {
        CredentialText::LogError(std::string("Google Auth NativeLogout error: ") + e.what());
        if (mLogoutCallback)
            mLogoutCallback(ResultCode::Error, std::string("Google Auth NativeLogout error: ") + e.what(),
                            std::string());
    }
}

void SDKAuthGoogle::OnLogoutResult(bool success, const std::string& data) {
    if (mLogoutCallback) mLogoutCallback(success ? ResultCode::OK : ResultCode::Error, data, std::string());
}

void SDKAuthGoogle::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    if (callBack) callBack(ResultCode::Error, "Not support refresh token.", std::string());
}

void SDKAuthGoogle::GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any&) {
    if (!callBack) return;
    if (UserInfo)
        callBack(ResultCode::OK, "success", *UserInfo);
    else
        callBack(ResultCode::OK, "success", Host::Any{});
}

namespace {
Host::Task<> RunGoogleBrowserLogin(Host::WeakGuard alive, std::shared_ptr<Host::OAuthFlow> flow) {
    std::string failure;
    try {
        Host::Task<Host::OAuthTokenResponse> login = flow->AuthenticateAsync();
        const Host::OAuthTokenResponse tokens = co_await login;
        Host::Task<Host::OAuthUserInfo> user = flow->GetUserInfoAsync();
        const Host::OAuthUserInfo info = co_await user;
        SDKAuthGoogle* self = alive.Expired() ? nullptr : Registered();
        if (!self) co_return;
        Log("SDKAuthGoogle onLoginResult success");
        self->mUserId = info.id + "@" + self->mClientId;
        self->mToken = tokens.idToken;
        if (auto* profiles = Login::Proxy::Profiles()) profiles->mEmail = info.email;
        auto profile = std::make_shared<SDKAuthChannelUserInfo>();
        profile->UserId = self->mUserId;
        profile->Token = self->mToken;
        profile->Email = info.email;
        profile->UserName = info.name;
        profile->AvatarURL = info.picture;
        self->UserInfo = profile;
        self->OnBrowserAnswer(ResultCode::OK, "success");
        co_return;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (SDKAuthGoogle* self = alive.Expired() ? nullptr : Registered())
        self->OnBrowserAnswer(ResultCode::Error, "Google OAuth Login error " + failure);
}
}  // namespace

void SDKAuthGoogle::OnBrowserAnswer(ResultCode code, const std::string& message) {
    // The browser road's answer keeps the login callback.
    if (mLoginCallback) mLoginCallback(code, message, std::string());
}

void SDKAuthGoogle::OAuthLogin() {
    Host::OAuthProvider provider{AuthorizationEndpoint, TokenEndpoint,          UserInfoEndpoint, mClientId,
                                 mClientSecret,         "openid email profile", mRedirectURL};
    Host::OAuthFlowOptions options;
    options.port = OAuthPort;
    auto flow = std::make_shared<Host::OAuthFlow>(
        std::move(provider), std::make_shared<OAuth::Browser::StandaloneBrowser>(), mUrlScheme, options);
    RunGoogleBrowserLogin(Lifeline(), std::move(flow)).Forget();
}

}  // namespace Vyn
