// The login facade's refresh-token login: the stored refresh token traded at the auth service,
// else the channel's own refresh and a new account authorization, with the checks that follow it
// (above the account authorization and the login road's checks).
#include <functional>
#include <string>
#include <utility>

#include "host/base/Format.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/LoginAnswer.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn {

namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using Login::Platform;
using Utils::UploadLogUtil;

// The message goes through Redact before the upload, since callers pass extensions and channel
// messages that may carry credentials.
void KeyLog(const char* action, const std::string& message, Platform platform) {
    if (auto uploads = UploadLogUtil::Instance())
        uploads->UploadKeyLogs(action, CredentialText::Redact(message), Host::ToString(platform));
}

// Shown with AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE: the user chose another login method during the
// real-name check and has to log in again.
constexpr const char* kChangeLoginType = "实名认证时选择切换登录方式，需要重新登录";

// The certification check of `platform` decides between `allowed` and the change of login type.
void AfterCertification(Platform platform, const SDKAuth::AuthCallBack& answer, std::function<void()> allowed) {
    // The lambda owns copies of answer and allowed, because the dialog may reply after this
    // function has returned. Exactly one of the two is called for each reply.
    SDKAuthImplement::CheckCertificationStatus(platform, [answer, allowed = std::move(allowed)](bool ok) {
        if (ok)
            allowed();
        else
            answer(Code::AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE, kChangeLoginType, std::string());
    });
}

// After the channel refreshed its own token: a new authorization of the mapped channel.
void AuthorizeRefreshed(Platform platform, const SDKAuth::AuthCallBack& answer) {
    // Both current platforms are set to the requested channel before the mapping and the
    // authorization, which then work on this channel's state.
    SDKAuthImplement::SetCurrentPlatform(platform);
    SDKAuthImplement::SetCurrentCcnPlatform(platform);
    const Platform mapped = SDKAuthImplement::MapLoginPlatform(platform);
    SDKAuthImplement::PrivateAuthorize(
        mapped, [platform, mapped, answer](bool success, const std::string& message, const Host::Any& result) {
            const std::string text = LoginAnswer::Text(result);
            if (!success) {
                SDKAuthImplement::RespondsLoginError(mapped, message, text, answer);
                return;
            }
            // True means that the phone-binding rule has already answered the caller, so going on
            // would answer a second time.
            if (SDKAuthImplement::InternalCheckPhoneBind(platform, mapped, answer, message, result)) return;
            // A guest is done here, with neither the real-name check nor the character query. The
            // test uses the mapped channel, so a picker login that resolved to a guest is covered
            // too.
            if (mapped == Platform::Anonymous) {
                answer(Code::AUTH_SUCCESS, message, result);
                return;
            }
            AfterCertification(platform, answer, [answer] {
                // The account id is read only when the check lets the login go on, after the
                // authorization has stored its reply. The character query gives the final answer,
                // so a refreshed login can also end in AUTH_EMPTY_CHARACTER.
                SDKAuthImplement::CheckTheAccountHasCharacter(SDKAuthImplement::CurrentAccountID(), answer);
            });
        });
}

}  // namespace

void SDKAuth::RefreshTokenV3(Platform platform, AuthCallBack callBack, const Host::Any& extension) {
    SDKAuthImplement::RefreshTokenV3(platform, std::move(callBack), extension);
}

// Tries two ways in order. The stored refresh token is traded first; if that fails for a reason
// other than revocation, the channel refreshes its own token and the account is authorized anew.
// The callback is wrapped once at the top, and every later step answers through that wrapper.
void SDKAuthImplement::RefreshTokenV3(Platform platform, SDKAuth::AuthCallBack callBack, const Host::Any& extension) {
    const SDKAuth::AuthCallBack answer = LoginAnswer::Guarded(std::move(callBack));
    KeyLog(UploadLogUtil::SdkRefreshToken, Host::Format("{0}", extension), platform);
    // While an account switch is under way, neither refresh is started and the caller gets an
    // error at once.
    if (SDKAuth::IsSwitchAccount()) {
        answer(Code::AUTH_UNKNOWN_ERROR, "Not need RefreshAccessToken when SwitchAccount", std::string());
        return;
    }
    VynRefreshToken(
        platform, [platform, answer, extension](bool success, const std::string& message, const Host::Any& data) {
            if (success) {
                KeyLog(UploadLogUtil::SdkRefreshTokenCallback, "vynRefreshToken success", platform);
                // The real platform is used so that a guest behind the picker or the other-channel
                // login also skips the certification. Unlike the channel path, this one makes no
                // character query.
                if (GetLoginRealPlatform(platform) == Platform::Anonymous)
                    answer(Code::AUTH_SUCCESS, message, data);
                else
                    AfterCertification(platform, answer,
                                       [answer, message, data] { answer(Code::AUTH_SUCCESS, message, data); });
                return;
            }
            const std::string text = LoginAnswer::Text(data);
            KeyLog(UploadLogUtil::SdkRefreshTokenCallback,
                   Host::Format("vynRefreshToken fail:{0},{1}", message, LoginAnswer::ReplyForLog(text)), platform);
            // A revoked token ends the login instead of falling back to the channel. A refused or
            // failed request has no reply text, which matches no error code, so it goes on to the
            // channel refresh.
            if (IsErrorCodeMatched(text, {Code::AUTH_REFRESH_TOKEN_REVOKED})) {
                // The full logout gets no callback, so the caller receives only the revoked answer
                // that follows.
                SDKAuth::LogOutV3(nullptr);
                answer(Code::AUTH_REFRESH_TOKEN_REVOKED, message, data);
                return;
            }
            SDKLogin::RefreshAccessToken(
                platform,
                [platform, answer](Login::ResultCode code, const std::string& msg, const Host::Any& channelData) {
                    KeyLog(UploadLogUtil::SdkRefreshTokenCallback,
                           Host::Format("SDKRefreshAccessToken:{0},msg:{1}", code, msg), platform);
                    // A cancel is recognised by the result code or by the exact message, as a
                    // channel may report it under another code. Another code with "user canceled"
                    // gives AUTH_USER_CANCEL; with "User canceled" it gives
                    // AUTH_THIRD_CHANNEL_LOGIN_ERROR.
                    if (code == Login::ResultCode::OK)
                        AuthorizeRefreshed(platform, answer);
                    else if (code == Login::ResultCode::Cancel || msg == "user canceled")
                        answer(Code::AUTH_USER_CANCEL, msg, channelData);
                    else
                        answer(Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg, channelData);
                },
                false, extension);
        });
}

}  // namespace Vyn
