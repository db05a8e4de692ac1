#include "services/Runtime/Auth/Login/WechatOAuth.h"

#include <optional>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Utf8.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn::WechatOAuth {

Tokens TokensOf(const std::string& text) {
    std::string error;
    const auto parsed = ReplyValues::Parse(text, error);
    if (!parsed || !parsed->is_object()) return {};
    return {ReplyValues::Text(*parsed, "access_token"), ReplyValues::Text(*parsed, "refresh_token"),
            ReplyValues::Text(*parsed, "openid")};
}

namespace {

std::size_t Length(const std::string& text) {
    return Host::Utf8::CodePointCount(text);
}

void Answer(const SDKLogin::LoginCallBack& callBack, Login::ResultCode code, const std::string& message,
            const std::string& data) {
    if (callBack) callBack(code, message, data);
}

}  // namespace

void Exchange(const std::string& code, const std::string& udid, Keep keep, SDKLogin::LoginCallBack callBack) {
    SDKAuthImplement::BindAuthorize(
        SDKAuthImplement::ClientID(), "AUTH_BY_CODE", code, udid, Login::Platform::OpenWeixin,
        [keep = std::move(keep), callBack = std::move(callBack)](bool success, const std::string& message,
                                                                 const Host::Any& data) {
            // The body carries the tokens: only the flag and the message are logged.
            CredentialText::Log(
                Host::Format("GetWechatAccessToken success: {0}, message: {1}", success ? "True" : "False", message));
            const auto* text = Host::As<std::string>(data);
            const std::string body = text ? *text : std::string();
            std::string extInfo;
            if (success && !body.empty()) {
                std::string error;
                const auto parsed = ReplyValues::Parse(body, error);
                if (parsed && parsed->is_object()) extInfo = ReplyValues::Text(*parsed, "ext_info");
            }
            if (Length(extInfo) <= 1) {
                Answer(callBack, Login::ResultCode::Error, message, body);
                return;
            }
            const Tokens tokens = TokensOf(extInfo);
            if (keep) keep(tokens);
            const bool usable = Length(tokens.openId) > 1 && Length(tokens.accessToken) >= 2;
            Answer(callBack, usable ? Login::ResultCode::OK : Login::ResultCode::Error, message, body);
        });
}

void Refresh(const std::string& appId, const std::string& refreshToken, Keep keep, bool bodyOnSuccess,
             SDKLogin::LoginCallBack callBack) {
    if (refreshToken.empty()) {
        Answer(callBack, Login::ResultCode::Error, "refreshToken is empty", "");
        return;
    }
    const auto settings = Utils::VynSettings::Current();
    const std::string host = settings ? settings->wechatOAuthHost : std::string();
    // The token goes nowhere but to the deployment's service.
    if (host.empty() || Utils::VynSettings::IsPlaceholder(host)) {
        Answer(callBack, Login::ResultCode::Error, "the setting wechatOAuthHost is not given", "");
        return;
    }
    // Each value is percent-encoded, so that no kept value adds or changes a member of the query.
    const std::string url =
        "https://" + host + "/sns/oauth2/refresh_token?appid=" + Utils::CommonUtil::PercentEncode(appId, "") +
        "&grant_type=refresh_token&refresh_token=" + Utils::CommonUtil::PercentEncode(refreshToken, "");
    SDKCore::Get(
        url, Names::ServerName::Auth,
        [keep = std::move(keep), bodyOnSuccess, callBack = std::move(callBack)](
            bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            const std::string body = content.value_or("");
            if (!success) {
                Answer(callBack, Login::ResultCode::Error, message.value_or(""), body);
                return;
            }
            // WeChat's error replies carry no tokens.
            const Tokens tokens = TokensOf(body);
            if (Length(tokens.accessToken) < 2 || Length(tokens.refreshToken) < 2) {
                Answer(callBack, Login::ResultCode::Error, "", "");
                return;
            }
            if (keep) keep(tokens);
            Answer(callBack, Login::ResultCode::OK, "success", bodyOnSuccess ? body : std::string());
        });
}

}  // namespace Vyn::WechatOAuth
