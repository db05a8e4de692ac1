// The login dispatcher: finds the adapter of a channel, logs the call and its answer and sends the
// key logs of channel failures (above the key-log uploader).
#include <utility>

#include "host/base/Format.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"

namespace Vyn {

namespace {

using Login::Platform;
using Login::Proxy;
using Login::ResultCode;
using Utils::UploadLogUtil;

// The texts of one operation: {0} the channel, {1} the answer's code, {2} its message.
struct Operation {
    const char* entry;
    const char* missing;
    const char* finished;
    const char* action;  // none: no key log
};
constexpr Operation kInitSDK{"third sdk platform:{0} InitSDK", "third sdk platform:{0} InitSDK error:method does not exist",
                             "third sdk platform:{0} InitSDK finished, code:{1}, msg:{2}", nullptr};
constexpr Operation kInit{"SDKLogin third sdk platform:{0} init",
                          "SDKLogin third sdk platform:{0} init error:method does not exist",
                          "SDKLogin third sdk platform:{0} init finished, code:{1}, msg:{2}",
                          UploadLogUtil::CN_CHANNEL_LOGIN_INIT};
constexpr Operation kLogin{"SDKLogin Platform:{0} Login", "SDKLogin third sdk platform:{0} Login error:method does not exist",
                           "SDKLogin third sdk platform:{0} Login finished, code:{1}, msg:{2}",
                           UploadLogUtil::CN_CHANNEL_LOGIN};
constexpr Operation kLogout{"SDKLogin Platform:{0} Logout",
                            "SDKLogin third sdk platform:{0} Logout error:method does not exist",
                            "SDKLogin third sdk platform:{0} Logout finished, code:{1}, msg:{2}",
                            UploadLogUtil::CN_CHANNEL_LOGOUT};
constexpr Operation kRefresh{"SDKLogin third sdk platform:{0} RefreshAccessToken",
                             "SDKLogin third sdk platform:{0} RefreshAccessToken error:method does not exist",
                             "SDKLogin third sdk platform:{0} RefreshAccessToken finished, code:{1}, msg:{2}",
                             UploadLogUtil::CN_CHANNEL_REFRESH_TOKEN};
constexpr Operation kUserInfo{"SDKLogin Platform:{0} GetUserInfoWithThirdChannel",
                              "SDKLogin third sdk platform:{0} GetUserInfoWithThirdChannel error:method does not exist",
                              "SDKLogin third sdk platform:{0} GetUserInfoWithThirdChannel finished, code:{1}, msg:{2}",
                              UploadLogUtil::CN_CHANNEL_GET_USER_INFO};

using CredentialText::Log;

void KeyLog(const Operation& operation, Platform platform, const std::string& message) {
    if (!operation.action) return;
    if (auto uploads = UploadLogUtil::Instance())
        uploads->UploadCallback(operation.action, "Error", CredentialText::Redact(message), Host::ToString(platform));
}

// The adapter of `platform`, with the entry line written; null (answered through `missing`) when
// there is none.
Proxy* Find(const Operation& operation, Platform platform, const std::function<void(const std::string&)>& missing) {
    Log(Host::Format(operation.entry, platform));
    if (Proxy* adapter = Proxy::P(platform)) return adapter;
    const std::string message = Host::Format(operation.missing, platform);
    Log(message);
    missing(message);
    KeyLog(operation, platform, message);
    return nullptr;
}

// The callback handed to the adapter: logs the answer, passes it on unchanged, key-logs an Error.
SDKLogin::LoginCallBack Wrap(const Operation& operation, Platform platform, SDKLogin::LoginCallBack callBack) {
    return [&operation, platform, callBack = std::move(callBack)](ResultCode code, const std::string& msg,
                                                                  const Host::Any& data) {
        Log(Host::Format(operation.finished, platform, code, msg));
        if (callBack) callBack(code, msg, data);
        if (code != ResultCode::Error) return;
        // A Google refresh fails often, and a guest refresh of another account is expected.
        if (&operation == &kRefresh &&
            (platform == Platform::GooglePlusV3 ||
             (platform == Platform::Anonymous && msg == Utils::GlobalUtil::sAnonymousNotMatched)))
            return;
        KeyLog(operation, platform, msg);
    };
}

std::function<void(const std::string&)> AnswerMissing(const SDKLogin::LoginCallBack& callBack) {
    return [&callBack](const std::string& message) {
        if (callBack) callBack(ResultCode::Error, message, std::string());
    };
}

std::string Profile(std::string Login::ProfileStrings::*member) {
    const Login::ProfileStrings* profiles = Proxy::Profiles();
    return profiles ? profiles->*member : std::string();
}

}  // namespace

void SDKLogin::InitSDK(Platform platform, ExitCallBack callBack) {
    Proxy* adapter = Find(kInitSDK, platform, [&callBack](const std::string& message) {
        if (callBack) callBack(ResultCode::Error, message);
    });
    if (!adapter) return;
    adapter->InitSDK([platform, callBack = std::move(callBack)](ResultCode code, const std::string& msg) {
        Log(Host::Format(kInitSDK.finished, platform, code, msg));
        if (callBack) callBack(code, msg);
    });
}

void SDKLogin::Init(Platform platform, LoginCallBack callBack, const std::optional<std::string>& config1,
                    const std::optional<std::string>& config2) {
    if (Proxy* adapter = Find(kInit, platform, AnswerMissing(callBack)))
        adapter->Init(Wrap(kInit, platform, std::move(callBack)), config1, config2, false);
}

void SDKLogin::Login(Platform platform, LoginCallBack callBack, bool force, const std::string& pers) {
    if (Proxy* adapter = Find(kLogin, platform, AnswerMissing(callBack)))
        adapter->Login(Wrap(kLogin, platform, std::move(callBack)), force, pers);
}

void SDKLogin::Logout(Platform platform, LoginCallBack callBack, const Host::Any& /*Extension*/) {
    if (Proxy* adapter = Find(kLogout, platform, AnswerMissing(callBack)))
        adapter->Logout(Wrap(kLogout, platform, std::move(callBack)));
}

void SDKLogin::RefreshAccessToken(Platform platform, LoginCallBack callBack, bool force,
                                  const Host::Any& /*extension*/) {
    if (Proxy* adapter = Find(kRefresh, platform, AnswerMissing(callBack)))
        adapter->RefreshAccessToken(Wrap(kRefresh, platform, std::move(callBack)), force);
}

void SDKLogin::GetUserInfoWithThirdChannel(Platform platform, LoginCallBack callBack, const Host::Any& Extension) {
    if (Proxy* adapter = Find(kUserInfo, platform, AnswerMissing(callBack)))
        adapter->GetUserInfoWithThirdChannel(Wrap(kUserInfo, platform, std::move(callBack)), Extension);
}

std::string SDKLogin::IdToken() { return Profile(&Login::ProfileStrings::mIdToken); }
std::string SDKLogin::ServerAuthCode() { return Profile(&Login::ProfileStrings::mServerAuthCode); }
std::string SDKLogin::ExpiresTime() { return Profile(&Login::ProfileStrings::mExpiresTime); }
std::string SDKLogin::RefreshToken() { return Profile(&Login::ProfileStrings::mRefreshToken); }
std::string SDKLogin::Email() { return Profile(&Login::ProfileStrings::mEmail); }
std::string SDKLogin::UserName() { return Profile(&Login::ProfileStrings::mUserName); }
std::string SDKLogin::AvatarURL() { return Profile(&Login::ProfileStrings::mAvatarURL); }
std::string SDKLogin::UserSex() { return Profile(&Login::ProfileStrings::mUserSex); }
std::string SDKLogin::UserProfile() { return Profile(&Login::ProfileStrings::mUserProfile); }

std::optional<std::string> SDKLogin::AppLinkUrl() {
    const Login::ProfileStrings* profiles = Login::Proxy::Profiles();
    return profiles ? profiles->mAppLinkUrl : std::nullopt;
}

}  // namespace Vyn
