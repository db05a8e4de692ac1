// Vyn::VynSdk: the bridge to the Android channel SDK's front, com.vyn.framework.VynSdk, the one
// door to whichever channel SDK the build carries: the channel name and what it maps to, the
// channel's init and exit, the player's role, the channel's notification listeners, and one way
// for the login and pay adapters to call a channel method by name. The front and the activity
// are looked up once per run. Main thread; the Android side answers the listeners on its thread,
// and every answer reaches the app queued on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/base/EnumNames.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn {

class VynSdk {
public:
    static constexpr const char* kClassName = "com.vyn.framework.VynSdk";
    static constexpr const char* kRoleInfoClass = "com.vyn.framework.bean.RoleInfo";
    static constexpr const char* CHANNEL_GLOBAL = "global";

    // The channel methods reached through Call; each name is the Android method's.
    enum class Action {
        Init = 0,
        LoginInit = 1,
        Login = 2,
        LoginRefreshToken = 3,
        Logout = 4,
        Pay = 5,
        IsChannelHasExitDialog = 6,
        Exit = 7,
        InitLogin = 8,
        PayInit = 9,
        PayBuyItem = 10,
        PayConsume = 11,
        PayProductList = 12,
        PayVerifySuccess = 13,
        QueryPurchase = 14,
        SetLoginExtraInfo = 15,
        SetPayExtraInfo = 16,
        setPayListener = 17,
        setLoginListener = 18,
    };

    // The front (null when the build carries none); a failed lookup is tried again next time.
    static Platform::Android::JavaObject GetInstance();
    // The app's current activity (null, logged, when it cannot be read).
    static Platform::Android::JavaObject EngrelActivity();

    // The channel name; "" without a front or on a failure.
    static std::string GetChannelClassName();
    // A non-blank channel name other than "global" in any letter case.
    static bool IsDomesticChannel();
    // The channel's custom parameter; none without a front or on a failure.
    static std::optional<std::string> GetCustomParams(const std::optional<std::string>& key);

    // Initialises the channel SDK; its answer is only logged.
    static void Init();
    static bool HasChannelExitDialog();
    // Runs the channel's exit; the answer reaches `callback` once, queued on the main thread,
    // also without a front or when the call fails.
    static void ExitGame(V3SDKManager::ManagerCallback callback);
    // Reports the player's role (level and creation time in decimal); failures are swallowed.
    static void SubmitRoleInfo(std::int32_t type, const std::string& roleId, const std::string& roleName,
                               std::int64_t roleLevel, std::int64_t roleCreateTime, const std::string& zoneId,
                               const std::string& zoneName);
    static void SetUserInfoUid(const std::string& uid);

    // The channel's notifications, each reaching its callback queued on the main thread.
    static void SetAntiAddictionListener(SDKLogin::ExitCallBack exitCallBack);
    static void SetMustUpdateListener(SDKLogin::ExitCallBack exitCallBack);
    static void SetRejectPrivacyListener(SDKLogin::ExitCallBack exitCallBack);
    static void SetOnLogoutRequestedCallback(SDKLogin::LogoutRequestedCallback callback);

    // The method named by `action` with (activity, ...); nothing without a front. An Android-side
    // exception reaches the caller.
    static void Call(Action action, const Platform::Android::ProxyRef& proxy);
    static void Call(Action action, const Platform::Android::JavaObject& object,
                     const Platform::Android::ProxyRef& proxy);
    static void Call(Action action, const std::string& data);
    static void CallWithOutActivity(Action action, const Platform::Android::ProxyRef& proxy);

    // The login channel of the channel name; `def` where the name maps to none. "internal" reads
    // "login_type" of the login extra info: Unknown when that is empty, `def` (logged) when it is
    // no JSON object or names no channel.
    static Login::Platform GetPlatformFromCcn(Login::Platform def = Login::Platform::Unknown);
    // The pay provider of the channel: the global channel's own for a global build; "internal"
    // reads "pay_type" of the pay extra info ("internal" when that is empty, "" when it is no
    // JSON object).
    static std::string GetProviderFromCcn();
};

HOST_ENUM_NAMES(VynSdk::Action, Init, LoginInit, Login, LoginRefreshToken, Logout, Pay, IsChannelHasExitDialog, Exit,
                InitLogin, PayInit, PayBuyItem, PayConsume, PayProductList, PayVerifySuccess, QueryPurchase,
                SetLoginExtraInfo, SetPayExtraInfo, setPayListener, setLoginListener);

}  // namespace Vyn
