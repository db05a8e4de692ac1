// Vyn::LineLoginProxy: the LINE channel: the LINE SDK, set up with the channel id, logs the player
// in with the scopes "profile" and "openid"; mUserId is the LINE user id, mToken the raw ID token
// (the member "rawString" when the SDK's text is a JSON object carrying it), and UserInfo the
// profile. One per running host, registered by BootstrapInit. Main thread: the SDK answers on a
// thread of its own, and all the work of its answer (ids, shared profile texts, the profile and
// the callback) is queued to the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"

namespace Vyn {

class LineLoginProxy : public Login::Proxy {
public:
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.LineLoginProxy"; }
    // The channel id is the parameter's AppId, else the extension (the parameter's AppKey); none
    // answers (Error, "Line SDK channelID is empty.", none).
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // Forgets mUserId and mToken and logs the SDK out; before a set-up (OK, "None initialed.", "").
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // Not supported: Error at the next pump.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // (OK, "success", UserInfo).
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& Extension) override;

    // The profile of the last login.
    std::optional<SDKAuthChannelUserInfo> UserInfo;
    // Set by the first successful set-up; never reset.
    bool isInit = false;

    explicit LineLoginProxy(Login::Platform platform) : Proxy(platform) {}
};

}  // namespace Vyn
