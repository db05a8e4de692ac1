#include "services/Runtime/Auth/Login/LineLoginProxy.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "platform/sdk/Line.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/ListenerArgs.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
using CredentialText::Log;
using Login::ResultCode;

constexpr const char* kRefreshNotSupported = "VynLog...Line...RefreshAccessToken not support";

LineLoginProxy* Registered() {
    return Login::RegisteredAs<LineLoginProxy>(Login::Platform::Line);
}

// The ID token to send: the member "rawString" when the SDK's text is a JSON object carrying it;
// the text itself otherwise (also for an object without the member, which the Part leaves open).
std::string TokenText(const std::string& raw) {
    const auto parsed = nlohmann::json::parse(raw, nullptr, false);
    if (!parsed.is_object()) return raw;
    const auto it = parsed.find("rawString");
    if (it == parsed.end()) return raw;
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

void LineLoginProxy::BootstrapInit() {
    Login::Proxy::RegisterOnce<LineLoginProxy>(Login::Platform::Line);
}

void LineLoginProxy::Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>&,
                          const std::optional<std::string>&, bool) {
    Log("Line Start Init!");
    const auto parameter = SDKAuthImplement::GetPlatformInitParameter(Login::Platform::Line);
    std::string universalLink = parameter ? parameter->UniversalLink : std::string();
    std::string channelId = parameter ? parameter->AppId.value_or("") : std::string();
    if (channelId.empty()) channelId = LoginAnswer::Text(SDKAuthImplement::Extension());
    if (channelId.empty()) {
        Log("Line SDK channelID is empty.");
        if (callBack) callBack(ResultCode::Error, "Line SDK channelID is empty.", Host::Any{});
        return;
    }
    Platform::Line::LineSDK::SetupSDK(channelId, universalLink);
    isInit = true;
    if (callBack) callBack(ResultCode::OK, "", Host::Any{});
    Log("Line End Init!");
}

void LineLoginProxy::Login(SDKLogin::LoginCallBack callBack, bool, const std::string&) {
    Platform::Line::LineSDK::Login(
        {"profile", "openid"}, [callBack](const Platform::Line::Result<Platform::Line::LoginResult>& result) {
            // On the SDK's thread: everything moves to the main thread, where the ids are read.
            VynThreadMgr::RunInMainThread([callBack, result] {
                result.Match(
                    [&callBack](const Platform::Line::LoginResult& success) {
                        Log("SDKAuthLine Login Success");
                        LineLoginProxy* self = Registered();
                        if (self) {
                            self->mUserId = success.userProfile.UserId;
                            self->mToken = TokenText(success.accessToken.IdTokenRaw);
                            SDKAuthChannelUserInfo info;
                            info.UserId = self->mUserId;
                            info.Token = self->mToken;
                            info.UserName = success.userProfile.DisplayName;
                            info.AvatarURL = success.userProfile.PictureUrl;
                            info.RefreshToken = success.accessToken.RefreshToken;
                            self->UserInfo = std::move(info);
                        }
                        if (Login::ProfileStrings* profiles = Login::Proxy::Profiles()) {
                            profiles->mExpiresTime = std::to_string(success.accessToken.ExpiresIn);
                            profiles->mUserName = success.userProfile.DisplayName;
                        }
                        if (callBack) callBack(ResultCode::OK, "success", std::string());
                    },
                    [&callBack](const Platform::Line::Error& error) {
                        Log(Host::Format("SDKAuthLine Login Failed,code:{0},messgae:{1}", error.Code, error.Message));
                        if (callBack) callBack(ResultCode::Error, error.Message, std::string());
                    });
            });
        });
}

void LineLoginProxy::Logout(SDKLogin::LoginCallBack callBack) {
    if (!isInit) {
        if (callBack) callBack(ResultCode::OK, "None initialed.", std::string());
        return;
    }
    mUserId.clear();
    mToken.clear();
    Platform::Line::LineSDK::Logout([callBack](const Platform::Line::Result<Platform::Line::Unit>& result) {
        const bool ok = result.IsSuccess();
        VynThreadMgr::RunInMainThread([callBack, ok] {
            if (callBack) callBack(ok ? ResultCode::OK : ResultCode::Error, "", Host::Any{});
        });
    });
}

void LineLoginProxy::RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool) {
    Log(kRefreshNotSupported);
    VynThreadMgr::RunInMainThread([callBack] {
        if (callBack) callBack(ResultCode::Error, kRefreshNotSupported, std::string());
    });
}

void LineLoginProxy::GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any&) {
    if (callBack) callBack(ResultCode::OK, "success", UserInfo ? Host::Any(*UserInfo) : Host::Any{});
}

}  // namespace Vyn
