// Vyn::AMLoginProxy: the guest channel (Anonymous), the one adapter without an outside SDK. Its
// login registers or checks the guest's account name and password at the auth service and
// remembers them, in the protected store, as the last guest login; its refresh makes no request
// and only confirms that the remembered login is the guest account it was initialised with. One
// per running host, registered by Load. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/base/Lifetime.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

class AMLoginProxy : public Login::Proxy {
public:
    // The protected store's keys of the remembered last guest login.
    static constexpr const char* PREFS_LAST_KEY_USER = "login_last_key_user";
    static constexpr const char* PREFS_LAST_KEY_TOKEN = "login_last_key_token";

    // Registers the running host's guest adapter unless a guest adapter is registered already.
    static void Load();

    std::string_view TypeName() const override { return "Vyn.AMLoginProxy"; }
    // Checks the guest's init parameter and the start-up arguments; (OK, "Success", "") or the
    // first failed check as (Error, why, ""). Stores nothing.
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    // POSTs the guest's account and password to "/authorize/anonymous"; a reply with a "jwt"
    // keeps them and answers OK, anything else Error (the reply's text as data in both cases).
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // (OK, "", "") when the remembered login is the init parameter's guest; no request.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // Forgets the login and the remembered login; (OK, "", none).
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // (OK, "success", UserInfo) with none before a login.
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& extension) override;

    // The guest profile of the last successful login or refresh; null before one and after logout.
    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;
    // The guest's init parameter that the login facade keeps; null without one.
    std::shared_ptr<const SDKAuthInitparameter> CurrentParam() const;

    explicit AMLoginProxy(Login::Platform platform) : Proxy(platform) {}

    // The guard of this adapter: an answer bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return lifetime_.Guard(); }

private:
    // Gone with the adapter: a reply that comes after it leaves its fields alone.
    Host::Lifetime lifetime_;
};

}  // namespace Vyn
