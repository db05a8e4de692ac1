// Vyn::Login::Proxy: the base of the login channel adapters and their registry, one adapter per
// channel, filled before the first login and only read afterwards; the profile texts all adapters
// share; and the few operations other parts of the client call on an adapter by name. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/base/Any.h"
#include "services/Runtime/Utils/DictObject.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn::Login {

// The profile texts of the last profile an adapter fetched; "" at start but AppLinkUrl, which stays
// none until an adapter sets it.
struct ProfileStrings {
    std::string mIdToken;
    std::string mServerAuthCode;
    std::string mExpiresTime;
    std::string mRefreshToken;
    std::optional<std::string> mAppLinkUrl;
    std::string mEmail;
    std::string mUserName;
    std::string mAvatarURL;
    std::string mUserSex;
    std::string mUserProfile;
};

class Proxy {
public:
    virtual ~Proxy() = default;
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // The adapter's class name as other parts know it, e.g. "Vyn.OneClickLogin".
    virtual std::string_view TypeName() const = 0;
    // Answers one of the named operations it offers (see ReflectionUtils); an empty value for an
    // operation it does not offer or one that returns nothing.
    virtual Host::Any Invoke(std::string_view operation, const std::vector<Host::Any>& args) {
        (void)operation;
        (void)args;
        return {};
    }

    // The channel operations. The base ones do nothing and never answer.
    virtual void InitSDK(SDKLogin::ExitCallBack callBack) { (void)callBack; }
    virtual void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
                      const std::optional<std::string>& config2, bool debugMode) {
        (void)callBack, (void)config1, (void)config2, (void)debugMode;
    }
    virtual void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) {
        (void)callBack, (void)force, (void)pers;
    }
    virtual void Logout(SDKLogin::LoginCallBack callBack) { (void)callBack; }
    virtual void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) { (void)callBack, (void)force; }
    virtual void GetUserInfoWithThirdChannel(SDKLogin::LoginCallBack callBack, const Host::Any& Extension) {
        (void)callBack, (void)Extension;
    }

    // The channel this adapter answers for.
    Platform mode() const { return mode_; }
    // The channel credential and user id of the last login through it; adapters and the login
    // facade write them after a login.
    std::string mToken;
    std::string mUserId;
    const std::string& Token() const { return mToken; }
    const std::string& UserId() const { return mUserId; }

    // Adds the adapter under its channel; false (with an error line) when the channel has one.
    static bool Register(std::shared_ptr<Proxy> adapter);
    // A channel's BootstrapInit: makes the adapter T (of `platform` when T takes one) and adds it,
    // unless the channel has an adapter already.
    template <typename T>
    static void RegisterOnce(Platform platform) {
        if (P(platform)) return;
        if constexpr (std::is_constructible_v<T, Platform>)
            Register(std::make_shared<T>(platform));
        else
            Register(std::make_shared<T>());
    }
    // The adapter registered for the channel; null when none is.
    static Proxy* P(Platform platform);
    // The channels that have an adapter, in their order.
    static std::vector<Platform> RegisteredPlatforms();
    // The shared profile texts of the running host (null without one); adapters write them.
    static ProfileStrings* Profiles();

protected:
    // An adapter outside the registry.
    Proxy() = default;
    explicit Proxy(Platform platform) : mode_(platform) {}

    // The text form of the value under `key`; "" for no map, no such key or a null value.
    static std::string SafeGetString(const DictObject::Map* dict, const std::string& key);

private:
    Platform mode_ = Platform::Unknown;
};

}  // namespace Vyn::Login
