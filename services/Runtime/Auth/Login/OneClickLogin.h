// Vyn::OneClickLogin and Vyn::OneClickLoginArgs: the carrier one-click channel (platform
// OneClickLogin): the carrier confirms the device's own number on the page of the services
// client's Android class com.vyn.sdk.auth.ali.OneClickLogin, whose one-time token becomes the
// channel credential; after the account layer authorized it, the account's phone number and
// phone password are kept (protected store) and later logins answer at once with them. Also the
// page's auxiliary calls and the SIM and network queries. One per running host, registered by
// BootstrapInit. Main thread; every answer comes at the next pump of the main-thread queue.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"
#include "services/Runtime/Core/Args.h"

namespace Vyn {

// The carrier page's settings. The setters store under their key (a null text as "") and return
// the record; the getters give the stored text, none when the key is absent. Members keep the
// order their keys were first added in.
class OneClickLoginArgs : public Args {
public:
    OneClickLoginArgs() = default;
    // A copy of the entries (their order is the map's).
    explicit OneClickLoginArgs(const Map& dictionary);

    OneClickLoginArgs& SetLoginButtonText(const std::optional<std::string>& value) {
        return Put("loginBtnText", value);
    }
    OneClickLoginArgs& SetLoginBtnTextColor(const std::optional<std::string>& value) {
        return Put("loginBtnTextColor", value);
    }
    OneClickLoginArgs& SetAlertTitle(const std::optional<std::string>& value) { return Put("alertTitle", value); }
    OneClickLoginArgs& SetAlertTitleColor(const std::optional<std::string>& value) {
        return Put("alertTitleColor", value);
    }
    OneClickLoginArgs& SetAlertCloseImage(const std::optional<std::string>& value) {
        return Put("alertCloseImage", value);
    }
    OneClickLoginArgs& SetLogoImage(const std::optional<std::string>& value) { return Put("logoImage", value); }
    OneClickLoginArgs& SetSloganText(const std::optional<std::string>& value) { return Put("sloganText", value); }
    OneClickLoginArgs& SetSloganTextColor(const std::optional<std::string>& value) {
        return Put("sloganTextColor", value);
    }
    OneClickLoginArgs& SetPrivacyName(const std::optional<std::string>& value) { return Put("privacyName", value); }
    OneClickLoginArgs& SetPrivacyLink(const std::optional<std::string>& value) { return Put("privacyLink", value); }
    OneClickLoginArgs& SetPrivacyDefaultChecked(bool value);
    OneClickLoginArgs& SetAuthKey(const std::optional<std::string>& value) { return Put("authKey", value); }
    OneClickLoginArgs& SetBackgroundImage(const std::optional<std::string>& value) {
        return Put("backgroundImage", value);
    }
    OneClickLoginArgs& SetBackgroundColor(const std::optional<std::string>& value) {
        return Put("backgroundColor", value);
    }
    OneClickLoginArgs& SetPhoneNumberColor(const std::optional<std::string>& value) {
        return Put("phoneNumberColor", value);
    }
    OneClickLoginArgs& SetAlertContentViewColor(const std::optional<std::string>& value) {
        return Put("alertContentViewColor", value);
    }
    OneClickLoginArgs& SetAlertBlurViewColor(const std::optional<std::string>& value) {
        return Put("alertBlurViewColor", value);
    }

    std::optional<std::string> GetLoginButtonText() const { return Text("loginBtnText"); }
    std::optional<std::string> GetLoginBtnTextColor() const { return Text("loginBtnTextColor"); }
    std::optional<std::string> GetAlertTitle() const { return Text("alertTitle"); }
    std::optional<std::string> GetAlertTitleColor() const { return Text("alertTitleColor"); }
    std::optional<std::string> GetAlertCloseImage() const { return Text("alertCloseImage"); }
    std::optional<std::string> GetLogoImage() const { return Text("logoImage"); }
    std::optional<std::string> GetSloganText() const { return Text("sloganText"); }
    std::optional<std::string> GetSloganTextColor() const { return Text("sloganTextColor"); }
    std::optional<std::string> GetPrivacyName() const { return Text("privacyName"); }
    std::optional<std::string> GetPrivacyLink() const { return Text("privacyLink"); }
    // False when absent or not a boolean's text.
    bool IsPrivacyDefaultChecked() const { return GetBool("privacyDefaultChecked", false); }
    std::optional<std::string> GetAuthKey() const { return Text("authKey"); }
    std::optional<std::string> GetBackgroundImage() const { return Text("backgroundImage"); }
    std::optional<std::string> GetBackgroundColor() const { return Text("backgroundColor"); }
    std::optional<std::string> GetPhoneNumberColor() const { return Text("phoneNumberColor"); }
    std::optional<std::string> GetAlertContentViewColor() const { return Text("alertContentViewColor"); }
    std::optional<std::string> GetAlertBlurViewColor() const { return Text("alertBlurViewColor"); }

    bool Has(const std::string& key) const { return find(key) != end(); }
    // Stores any value under the key (the page settings a caller hands over).
    OneClickLoginArgs& SetValue(const std::string& key, nlohmann::json value);
    // One JSON object of the members in the order their keys were added.
    std::string ToJson() const;

private:
    OneClickLoginArgs& Put(const std::string& key, const std::optional<std::string>& value);
    std::optional<std::string> Text(const std::string& key) const { return GetString(key); }
    std::vector<std::string> order_;
};

class OneClickLogin : public Login::Proxy {
public:
    static constexpr const char* PREFS_LAST_ONE_CLICK_ADDRESS = "one_click_login_last_key_address";
    static constexpr const char* PREFS_LAST_ONE_CLICK_PASSWORD = "one_click_login_last_key_password";
    static constexpr const char* kAndroidClass = "com.vyn.sdk.auth.ali.OneClickLogin";
    // The answer of the Android class: its code (2000 success), message and data.
    using NativeCallback = std::function<void(std::int32_t code, const std::string& msg, const std::string& data)>;

    static void BootstrapInit();
    OneClickLogin();
    std::string_view TypeName() const override { return "Vyn.OneClickLogin"; }
    // The page operations and queries, and NotifyAuthorizeSucceed, by name.
    Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) override;

    // The Android class's init with the page settings (kept credentials are loaded first).
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    // Kept credentials answer "Already login."; else the carrier page and its token.
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // The kept credentials, loaded before any check.
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;
    // Forgets the credentials here and in the store; the Android side is not asked.
    void Logout(SDKLogin::LoginCallBack callBack) override;

    void VerifySelfNumberToken(std::int32_t timeout, SDKLogin::LoginCallBack callBack);
    void CancelLogin(bool animate, SDKLogin::LoginCallBack callBack);
    void HideLoginLoading();
    bool IsInsertedSimCard();
    std::optional<std::string> GetCurrentCarrierName();
    bool IsDeviceCellularDataEnable();
    std::optional<std::string> GetCurrentMobileNetworkName();
    // Keeps the authorized account's phone number and phone password ("phone:" accounts only).
    void NotifyAuthorizeSucceed();
    // Keeps {"password": password} under the number; nothing when either is blank.
    void SaveOneClickLoginInfo(const std::string& phoneNumber, const std::string& password);
    static std::string GetOneClickLoginAddressSaved(const std::string& defaultValue);
    static bool IsOneClickLoginPasswordSaved();

    std::optional<SDKAuthChannelUserInfo> UserInfo;

private:
    Platform::Android::JavaObject GetAndroidOneClickLogin();
    void LoadKept();
    Platform::Android::JavaObject androidOneClickLogin_;
};

}  // namespace Vyn
