// Vyn::MailboxLoginProxy and Vyn::PhoneLoginProxy: the e-mail and phone code logins. The player
// proves the address or number with a one-time code; the auth service's answer to a correct code
// carries a password for it, which the adapter keeps with the address or number (in the protected
// store) as the channel's credentials: the address or number as user id, {"password": p} as
// token. Later logins on the device reuse them without a code, until logout. One each per running
// host, registered by BootstrapInit. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

// What the two adapters share; the texts and rules that differ come from their Traits.
class CodeLoginProxy : public Login::Proxy {
public:
    struct Traits;

    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    // The shortcut (kept credentials and a parameter with neither identity nor code) answers OK at
    // once; otherwise the code check decides by the reply's password member.
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // Loads the kept credentials; no request.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // (OK, "success", the profile of the last refresh, or none).
    void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& Extension) override;

    // The profile of the last successful refresh; none before one and after logout.
    std::optional<SDKAuthChannelUserInfo> UserInfo;
    // The parameter the login facade stored for the channel; none before its init.
    std::shared_ptr<const SDKAuthInitparameter> CurrentParam() const;

protected:
    CodeLoginProxy(Login::Platform platform, const Traits& traits) : Proxy(platform), traits_(traits) {}
    // Keeps the identity and the password's credential text, in memory and in the store.
    void SaveCredentials(const std::string& identity, const std::string& password);

private:
    bool Blank(std::string_view text) const;
    void LoadKept();
    void AnswerCodeCheck(const SDKLogin::LoginCallBack& callBack, const std::string& identity,
                         const std::string& message, const Host::Any& data);
    const Traits& traits_;
};

class MailboxLoginProxy : public CodeLoginProxy {
public:
    static constexpr const char* PREFS_LAST_Mailbox_Address = "mailbox_login_last_key_address";
    static constexpr const char* PREFS_LAST_Mailbox_PASSWORD = "mailbox_login_last_key_password";
    static constexpr const char* kPasswordKey = PREFS_LAST_Mailbox_PASSWORD;
    static void BootstrapInit();
    explicit MailboxLoginProxy(Login::Platform platform);
    std::string_view TypeName() const override { return "Vyn.MailboxLoginProxy"; }

    // Whether the whole address matches ^\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$ (Unicode word
    // characters; one trailing line feed is taken); a blank address is invalid.
    static bool IsMailAddressValid(const std::string& address);
    // Nothing is kept for a blank address or password.
    void SaveMailboxInfo(const std::string& address, const std::string& password);
    // The kept address; `def` when none is kept.
    static std::string GetMailboxAddressSaved(const std::string& def);
    // True when a non-blank credential text is kept.
    static bool IsMailboxPasswordSaved();
};

class PhoneLoginProxy : public CodeLoginProxy {
public:
    static constexpr const char* PREFS_LAST_Phone_Number = "phone_login_last_key_number";
    static constexpr const char* PREFS_LAST_Phone_Password = "phone_login_last_key_password";
    static constexpr const char* kPasswordKey = PREFS_LAST_Phone_Password;
    static void BootstrapInit();
    explicit PhoneLoginProxy(Login::Platform platform);
    std::string_view TypeName() const override { return "Vyn.PhoneLoginProxy"; }

    // Keeps what it is given, blank or not.
    void SavePhoneAndPassWord(const std::string& phone, const std::string& password);
    static std::string GetLastPhoneNumberSaved(const std::string& def);
    // True when a non-empty credential text is kept.
    static bool CheckPassWordIsSaved();
};

}  // namespace Vyn
