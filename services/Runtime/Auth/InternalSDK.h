// Vyn::InternalSDK: the bridge to the maker's domestic channel on the Android side,
// com.vyn.framework.channel.internal.InternalSDK, which owns that channel's screens: it forwards
// the client's results into them, runs the real-name screen and certifies what the player enters
// there, and shows the anti-addiction dialogs. It holds no state: each call looks the Android
// side up anew. Main thread; the Android side answers the listeners on its thread, and every
// answer reaches its caller queued on the main thread. The name and ID-card number the player
// enters never reach a log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Core/Delegates.h"

namespace Vyn {

class InternalSDK {
public:
    static constexpr const char* kClassName = "com.vyn.framework.channel.internal.InternalSDK";
    static constexpr const char* kSpUtilClass = "com.vyn.framework.channel.internal.util.SPUtil";

    // The real-name screen's listener: a switch of account, or the name and number to certify.
    class RealNameListener : public Platform::Android::JavaProxy {
    public:
        explicit RealNameListener(SDKAuth::AuthCallBack authCallBack);
        // Closes or updates the real-name screen; failures are swallowed.
        static void NotifyRealNameResult(bool success, const std::string& msg);

    private:
        void OnData(const std::string& realName, const std::string& idCard);
        SDKAuth::AuthCallBack authCallBack_;
    };

    // A native dialog's answer, passed on unchanged: (true, code, msg, data).
    class VynAlertDialogListener : public Platform::Android::JavaProxy {
    public:
        explicit VynAlertDialogListener(OnVynFinish<Host::Any> callBack);
    };

    // Forwards into the channel's screens; every failure is swallowed.
    static void ShowMinorsPayTips();
    static void NotifyGetPhoneCodeResult(bool success, const std::string& msg);
    static void NotifyAccountBindRelation(const std::vector<std::string>& accountBindAry);
    // Tells the channel whether its next login binds a second identity; a failure is logged.
    static void SetBindAction(bool isBind);
    static void NotifyPhoneCodeLoginSuccess(const std::string& data);
    static void NotifyPhoneCodeLoginFailed();
    static void ShowToast(const std::string& msg);
    // Opens the channel's real-name screen; without the channel (or when the call fails) the
    // callback gets 2001 (2009) at the next pump instead.
    static void RealName(SDKAuth::AuthCallBack authCallBack);
    // The channel's cached type of the last login; "" (logged) on a failure.
    static std::string GetInternalCacheLoginType();

    // The anti-addiction dialogs. Without the channel each answers (false, 2001, "Android java
    // object null.") and on an exception (false, 2009, "Exception show .exception=" + it), once,
    // queued on the main thread.
    static void ShowAntiAddictionNotPlayAllowTime(OnVynFinish<Host::Any> callBack);
    static bool showAntiAddictionDurationDialog(std::int64_t duration, OnVynFinish<Host::Any> callBack);
    static void ShowAntiAddictionCountDown(std::int64_t duration, OnVynFinish<Host::Any> callBack);
    static void ShowAntiAddictionTimeUp(OnVynFinish<Host::Any> callBack);
};

}  // namespace Vyn
