#include "services/Runtime/Auth/Login/FBLoginProxy.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/device/PlatformKind.h"
#include "host/net/OAuthClient.h"
#include "platform/sdk/Facebook.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/OAuth/Browser/StandaloneBrowser.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/GlobalUtil.h"

namespace Vyn {

namespace {

using CredentialText::Log;
using Login::ResultCode;
using Platform::Facebook::FacebookSettings;
using Platform::Facebook::FB;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr long long kUnixEpochTicks = 621355968000000000LL;

std::vector<std::string> SplitPermissions(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t semicolon = text.find(';', start);
        names.push_back(text.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (semicolon == std::string::npos) return names;
        start = semicolon + 1;
    }
}

void Answer(const SDKLogin::LoginCallBack& callBack, ResultCode code, const std::string& message, Host::Any data) {
    if (callBack) callBack(code, message, data);
}

std::string ErrorText(const Platform::Facebook::Result& result) {
    return result.Error.value_or("");
}

}  // namespace

void FBLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<FBLoginProxy>(Login::Platform::Facebook);
}

std::string FBLoginProxy::Ticks(std::chrono::system_clock::time_point time) {
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(time.time_since_epoch());
    return std::to_string(kUnixEpochTicks + ticks.count());
}

std::string FBLoginProxy::getFbCustomUserId(const std::string& userId) {
    std::string result = userId;
    try {
        Log("gFCU");
        const std::vector<std::string> appIds = FacebookSettings::AppIds();
        if (appIds.size() > 1) {
            Log("gFCU...if");
            result += ":";
            for (const std::string& id : appIds) result += id + "_";
            result.pop_back();
        }
        Log("gFCU ret:" + result);
    } catch (const std::exception& e) {
        Log(std::string("Exception get fb custom user id.e=") + e.what());
    }
    return result;
}

void FBLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                        const std::optional<std::string>&, bool) {
    Log("Facebook Start Init!");
    // The browser road's settings: the init parameter's redirect, secret and URL scheme.
    if (const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::Facebook)) {
        mRedirectURL = parameter->RedirectURL;
        mClientSecret = parameter->AppKey.value_or("");
        mUrlScheme.clear();
        if (parameter->Args)
            if (const auto it = parameter->Args->find("UrlScheme"); it != parameter->Args->end())
                if (const auto* text = Host::As<std::string>(it->second)) mUrlScheme = *text;
    }
    // A secret the parameter does not carry comes from the deployment's configuration.
    if (mClientSecret.empty()) mClientSecret = SDKAuthParameterTool::GetValue(AuthParameterKey::FacebookClientSecret);
    if (FB::IsInitialized()) {
        Answer(callBack, ResultCode::OK, "", Host::Any{});
        Log("Facebook End Init!");
        return;
    }
    Log("Facebook FB Init!");
    FB::Init(
        [callBack] {
            Log("Facebook FB Init! Success! Start Init Callback");
            Answer(callBack, ResultCode::OK, "", Host::Any{});
        },
        [](bool isGameShown) {
            CredentialText::Warning(std::string("Facebook hide ") + (isGameShown ? "True" : "False"));
        });
    Log("Facebook End Init!");
}

void FBLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool, const std::string& pers) {
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::Facebook);
    if (!parameter || !parameter->InitSuccess) {
        Answer(callBack, ResultCode::Error, "FB login,Parameter is empty", std::string());
        return;
    }
    // Without the SDK (every kind but Android) the login goes through the system browser.
    if (!Host::Platform::IsAndroid()) {
        OAuthFacebook(std::move(callBack));
        return;
    }
    try {
        if ((pers == Utils::GlobalUtil::isBind || SDKAuth::IsSwitchAccount()) && FB::IsLoggedIn()) FB::LogOut();
        const std::string permissions = parameter->Permissions.value_or("");
        NormalLogin(SplitPermissions(permissions.empty() ? "public_profile;email" : permissions), callBack);
    } catch (...) {
        const std::string error = Host::CaughtException::Current().message;
        Answer(callBack, ResultCode::Error, "Exception login FB.e=" + error, error);
    }
}

void FBLoginProxy::NormalLogin(const std::vector<std::string>& permissions, SDKLogin::LoginCallBack callBack) {
    Log("VynLog...FB...NormalLogin");
    FB::LogInWithReadPermissions(
        permissions, Host::Bind(this, [this, callBack](const Platform::Facebook::Result& result) {
            const std::string error = ErrorText(result);
            const auto take = [&](const Platform::Facebook::AccessToken& token, const std::string& line) {
                Log(line);
                mToken = token.TokenString;
                mUserId = getFbCustomUserId(token.UserId);
                if (auto* profiles = Profiles()) {
                    profiles->mExpiresTime = Ticks(token.ExpirationTime);
                    profiles->mUserProfile.clear();
                }
            };
            if (FB::IsLoggedIn() && result.Token) {
                take(*result.Token, "FB normal already login ,Error=" + error);
                Log("FB normal already login callback ,Error=" + error);
                Answer(callBack, ResultCode::OK, "FB normal login while already login,Error=" + error, result);
            } else if (result.Error || result.Cancelled) {
                if (result.Cancelled) {
                    Log("FB normal login,User canceled.Error:" + error);
                    Answer(callBack, ResultCode::Error, "user canceled", result);
                } else {
                    Log("FB normal login, Unknown error=" + error);
                    Answer(callBack, ResultCode::Error, "FB normal login, Unknown error=" + error, result);
                }
            } else if (result.Token) {
                take(*result.Token, "FB normal login OK,Error=" + error);
                Answer(callBack, ResultCode::OK, "FB normal login,Error=" + error, result);
            } else {
                // Neither an error nor a token, and no player: nothing to log in with.
                Log("FB normal login without access token");
                Answer(callBack, ResultCode::Error, "FB normal login, no access token", result);
            }
        }));
}

void FBLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    Log("VynLog...FB...RefreshAccessToken");
    FB::RefreshCurrentAccessToken(Host::Bind(this, [this, callBack](const Platform::Facebook::Result& result) {
        const std::string error = ErrorText(result);
        if (FB::IsLoggedIn() && result.Token) {
            Log("VynLog...FB...RefreshAccessToken if");
            mUserId = getFbCustomUserId(result.Token->UserId);
            mToken = result.Token->TokenString;
            if (auto* profiles = Profiles()) {
                profiles->mExpiresTime = Ticks(result.Token->ExpirationTime);
                profiles->mUserProfile.clear();
            }
            Answer(callBack, ResultCode::OK, "FB refresh token while already login,Error=" + error, result);
            return;
        }
        Log("VynLog...FB...RefreshAccessToken else");
        Answer(callBack, ResultCode::Error, "FB refresh token with Unknown platform,Error=" + error, result);
    }));
}

void FBLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    if (FB::IsLoggedIn()) FB::LogOut();
    Answer(callBack, ResultCode::OK, "", std::string());
}

void FBLoginProxy::GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any&) {
    Log("VynLog...FB...GetNormalUserInfo");
    try {
        FB::API("/me?fields=first_name,last_name,email", "GET",
                Host::Bind(this, [this, callBack](const Platform::Facebook::Result& result) {
                    if (result.Error) {
                        Log("VynLog...FB...GetNormalUserInfo error");
                        Answer(callBack, ResultCode::Error, "Fail get normal fb user info.Error=" + *result.Error,
                               Host::Any{});
                        return;
                    }
                    try {
                        const auto token = FB::CurrentAccessToken();
                        if (!token) throw std::runtime_error("no access token");
                        if (!result.ResultDictionary.is_object())
                            throw std::runtime_error("the Graph result is not a map");
                        const auto text = [&](const char* key) {
                            const auto it = result.ResultDictionary.find(key);
                            return it == result.ResultDictionary.end() || it->is_null() ? std::string()
                                   : it->is_string()                                    ? it->get<std::string>()
                                                                                        : it->dump();
                        };
                        auto info = std::make_shared<SDKAuthChannelUserInfo>();
                        info->UserId = token->UserId;
                        info->Token = token->TokenString;
                        const std::string avatar =
                            GraphApiBaseURL + token->UserId + "/picture?access_token=" + token->TokenString;
                        info->AvatarURL = avatar;
                        info->FirstName = text("first_name");
                        info->LastName = text("last_name");
                        info->Email = text("email");
                        info->UserName = *info->FirstName + ":" + *info->LastName;
                        info->JsonString = result.ResultDictionary.dump();
                        if (auto* profiles = Profiles()) {
                            profiles->mAvatarURL = avatar;
                            profiles->mEmail = *info->Email;
                            profiles->mUserName = *info->UserName;
                            profiles->mUserProfile = *info->JsonString;
                        }
                        UserInfo = info;
                        Log("VynLog...FB...GetNormalUserInfo success");
                        Answer(callBack, ResultCode::OK, "success", *info);
                    } catch (const std::exception& e) {
                        Log(std::string("VynLog...FB...GetNormalUserInfo e:") + e.what());
                        Answer(callBack, ResultCode::Error,
                               std::string("Exception get normal fb user info.e=") + e.what(), Host::Any{});
                    }
                }));
    } catch (const std::exception& e) {
        Log(std::string("VynLog...FB...call API exception:") + e.what());
        Answer(callBack, ResultCode::Error, std::string("FB call API exception = ") + e.what(), Host::Any{});
    }
}

void FBLoginProxy::FBGetAPPLinkUrl() {
    FB::GetAppLink([](const Platform::Facebook::Result& result) {
        if (auto* profiles = Profiles()) profiles->mAppLinkUrl = result.Url;
    });
}

namespace {
Host::Task<> RunFacebookBrowserLogin(FBLoginProxy* self, Host::WeakGuard alive, std::shared_ptr<Host::OAuthFlow> flow,
                                     SDKLogin::LoginCallBack callBack) {
    try {
        Host::Task<Host::OAuthTokenResponse> login = flow->AuthenticateAsync();
        const Host::OAuthTokenResponse tokens = co_await login;
        Host::Task<Host::OAuthUserInfo> user = flow->GetUserInfoAsync();
        const Host::OAuthUserInfo info = co_await user;
        if (alive.Expired()) co_return;
        if (info.id.empty()) {
            Answer(callBack, ResultCode::Error, "OAuthFacebook login failed,get userInfo error.", std::string());
            co_return;
        }
        self->mToken = tokens.accessToken;
        self->mUserId = FBLoginProxy::getFbCustomUserId(info.id);
        const std::string avatar = self->GraphApiBaseURL + self->mUserId + "/picture?access_token=" + self->mToken;
        if (auto* profiles = Login::Proxy::Profiles()) {
            profiles->mExpiresTime = tokens.expiresAt ? FBLoginProxy::Ticks(*tokens.expiresAt) : std::string();
            profiles->mUserProfile.clear();
            profiles->mAvatarURL = avatar;
        }
        auto profile = std::make_shared<SDKAuthChannelUserInfo>();
        profile->UserId = self->mUserId;
        profile->Token = self->mToken;
        profile->AvatarURL = avatar;
        profile->FirstName = info.givenName;
        profile->LastName = info.familyName;
        profile->Email = info.email;
        self->UserInfo = profile;
        Answer(callBack, ResultCode::OK, "FB OAuth login success", std::string());
    } catch (const std::exception& e) {
        if (alive.Expired()) co_return;
        Answer(callBack, ResultCode::Error, std::string("FB OAuth login failed,error is ") + e.what(), std::string());
    }
}
}  // namespace

void FBLoginProxy::OAuthFacebook(SDKLogin::LoginCallBack callBack) {
    Host::OAuthProvider provider{AuthorizationEndpoint, TokenEndpoint,          UserInfoEndpoint, FB::AppId(),
                                 mClientSecret,         "public_profile email", mRedirectURL};
    Host::OAuthFlowOptions options;
    options.port = OAuthPort;
    auto flow = std::make_shared<Host::OAuthFlow>(
        std::move(provider), std::make_shared<OAuth::Browser::StandaloneBrowser>(), mUrlScheme, options);
    RunFacebookBrowserLogin(this, Lifeline(), std::move(flow), std::move(callBack)).Forget();
}

}  // namespace Vyn
