#include "services/Runtime/Auth/InternalSDK.h"

#include <exception>
#include <memory>
#include <utility>

#include "host/base/Format.h"
#include "platform/android/JavaClass.h"
#include "services/Runtime/Channel/ChannelLog.h"
#include "services/Runtime/Core/AntiAddictionInfo.h"
#include "services/Runtime/Native/AndroidObject.h"
#include "services/Runtime/Native/NativeArgs.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::Value;
using Code = SDKAuth::AuthV3CallbackCode;
using Channel::Log;
using Native::IntArg;
using Native::TextArg;

namespace {

JavaObject Activity() { return Utils::CommonUtil::GetAndroidCurrentActivity(); }

// One call on the channel's instance; every failure is logged and swallowed.
template <typename Call>
void Forward(const char* what, Call&& call) {
    try {
        const JavaObject instance = JavaClass(InternalSDK::kClassName).CallStatic<JavaObject>("getInstance");
        if (!instance.IsNull()) call(instance);
    } catch (const std::exception& e) {
        Log(Host::Format("InternalSDK {0} Exception:{1}", what, e.what()));
    }
}

void Answer(const OnVynFinish<Host::Any>& callBack, bool success, std::int32_t code, std::string msg, Host::Any data) {
    if (!callBack) return;
    VynThreadMgr::RunInMainThread([callBack, success, code, msg = std::move(msg), data = std::move(data)] {
        callBack(success, code, msg, data);
    });
}

// A dialog of the anti-addiction rules: made through a new object of the class, answered once.
template <typename R, typename Show>
R ShowDialog(OnVynFinish<Host::Any> callBack, R failed, Show&& show) {
    try {
        JavaClass{InternalSDK::kClassName};
    } catch (const std::exception&) {
        // The build carries no domestic channel.
        Answer(callBack, false, Codes::CODE_FAIL, "Android java object null.", {});
        return failed;
    }
    try {
        const sdkvyn::Runtime::Native::AndroidObject sdk(InternalSDK::kClassName, std::vector<std::string>{});
        const JavaObject instance = sdk.CallStaticSafe<JavaObject>("getInstance");
        if (instance.IsNull()) {
            Answer(callBack, false, Codes::CODE_FAIL, "Android java object null.", {});
            return failed;
        }
        return show(instance, std::make_shared<InternalSDK::VynAlertDialogListener>(callBack));
    } catch (const std::exception& e) {
        Answer(callBack, false, Codes::CODE_EXCEPTION, std::string("Exception show .exception=") + e.what(), {});
    }
    return failed;
}

}  // namespace

InternalSDK::RealNameListener::RealNameListener(SDKAuth::AuthCallBack authCallBack)
    : JavaProxy("com.vyn.framework.channel.internal.listener.IRealNameListener"), authCallBack_(std::move(authCallBack)) {
    On("onSwitchAccount", [this](const std::vector<Value>&) -> Value {
        Log("AndroidLogin...RealNameListener...onSwitchAccount");
        if (auto callBack = authCallBack_)
            VynThreadMgr::RunInMainThread(
                [callBack] { callBack(Code::AUTH_CERTIFICATION_CHANGE_LOGIN_TYPE, "", std::string()); });
        return {};
    });
    On("onData", [this](const std::vector<Value>& args) -> Value {
        OnData(TextArg(args, 0), TextArg(args, 1));
        return {};
    });
}

void InternalSDK::RealNameListener::OnData(const std::string& realName, const std::string& idCard) {
    // What the player entered stays out of the log.
    Log("AndroidLogin...RealNameListener...onData");
    SDKAuth::makeCertification(realName, idCard, [callBack = authCallBack_](Code code, const std::string& message,
                                                                             Host::Any data) {
        Log(Host::Format("AndroidLogin...RealNameListener...makeCertification code={0} message={1}",
                         static_cast<int>(code), message));
        const auto* info = Host::As<AntiAddictionInfo>(data);
        if (code == Code::AUTH_SUCCESS && info && info->Status == CertifiedStatus::Certified) {
            if (callBack)
                VynThreadMgr::RunInMainThread(
                    [callBack, message, data = std::move(data)] { callBack(Code::AUTH_SUCCESS, message, data); });
            NotifyRealNameResult(true, "");
            return;
        }
        NotifyRealNameResult(false, message);
    });
}

void InternalSDK::RealNameListener::NotifyRealNameResult(bool success, const std::string& msg) {
    Forward("NotifyRealNameResult",
            [&](const JavaObject& instance) { instance.Call("notifyRealNameResult", Activity(), success, msg); });
}

InternalSDK::VynAlertDialogListener::VynAlertDialogListener(OnVynFinish<Host::Any> callBack)
    : JavaProxy("com.vyn.framework.channel.internal.listener.IAlertDialogListener") {
    On("onAlertDialogInvoked", [callBack = std::move(callBack)](const std::vector<Value>& args) -> Value {
        Answer(callBack, true, IntArg(args, 0), TextArg(args, 1), Host::Any(TextArg(args, 2)));
        return {};
    });
}

void InternalSDK::ShowMinorsPayTips() {
    Forward("ShowMinorsPayTips", [](const JavaObject& instance) { instance.Call("showMinorsPayTips", Activity()); });
}

void InternalSDK::NotifyGetPhoneCodeResult(bool success, const std::string& msg) {
    Forward("NotifyGetPhoneCodeResult",
            [&](const JavaObject& instance) { instance.Call("notifyGetPhoneCodeResult", success, msg); });
}

void InternalSDK::SetBindAction(bool isBind) {
    Forward("SetBindAction", [&](const JavaObject& instance) { instance.Call("setBindAction", isBind); });
}

void InternalSDK::NotifyAccountBindRelation(const std::vector<std::string>& accountBindAry) {
    Forward("NotifyAccountBindRelation",
            [&](const JavaObject& instance) { instance.Call("notifyAccountBindRelation", accountBindAry); });
}

void InternalSDK::NotifyPhoneCodeLoginSuccess(const std::string& data) {
    Forward("NotifyPhoneCodeLoginSuccess",
            [&](const JavaObject& instance) { instance.Call("notifyPhoneCodeLoginSuccess", data); });
}

void InternalSDK::NotifyPhoneCodeLoginFailed() {
    Forward("NotifyPhoneCodeLoginFailed", [](const JavaObject& instance) { instance.Call("notifyPhoneCodeLoginFailed"); });
}

void InternalSDK::ShowToast(const std::string& msg) {
    Forward("ShowToast", [&](const JavaObject& instance) { instance.Call("showToast", Activity(), msg); });
}

void InternalSDK::RealName(SDKAuth::AuthCallBack authCallBack) {
    // Without the channel the screen never opens, so nothing would ever answer the caller, who waits
    // on it to go on logging in: it hears the bridge's failure, as a dialog would, on the main thread.
    const auto fail = [&authCallBack](std::int32_t code, std::string message) {
        if (!authCallBack) return;
        VynThreadMgr::RunInMainThread([authCallBack = std::move(authCallBack), code, message = std::move(message)] {
            authCallBack(static_cast<SDKAuth::AuthV3CallbackCode>(code), message, Host::Any());
        });
    };
    try {
        JavaClass{kClassName};
    } catch (const std::exception&) {
        fail(Codes::CODE_FAIL, "Android java object null.");
        return;
    }
    try {
        const JavaObject instance = JavaClass(kClassName).CallStatic<JavaObject>("getInstance");
        if (instance.IsNull()) {
            fail(Codes::CODE_FAIL, "Android java object null.");
            return;
        }
        instance.Call("realName", Activity(), std::make_shared<RealNameListener>(authCallBack));
    } catch (const std::exception& e) {
        Log(Host::Format("InternalSDK {0} Exception:{1}", "RealName", e.what()));
        fail(Codes::CODE_EXCEPTION, std::string("Exception show .exception=") + e.what());
    }
}

std::string InternalSDK::GetInternalCacheLoginType() {
    try {
        return JavaClass(kSpUtilClass).CallStatic<std::string>("getLastAccountInfo", Activity());
    } catch (const std::exception& e) {
        Log(std::string("GetInternalCacheLoginType get error,e is ") + e.what());
    }
    return {};
}

void InternalSDK::ShowAntiAddictionNotPlayAllowTime(OnVynFinish<Host::Any> callBack) {
    ShowDialog(callBack, false, [](const JavaObject& instance, const auto& listener) {
        instance.Call("showAntiAddictionNotPlayAllowTimeDialog", Activity(), listener);
        return true;
    });
}

bool InternalSDK::showAntiAddictionDurationDialog(std::int64_t duration, OnVynFinish<Host::Any> callBack) {
    return ShowDialog(callBack, false, [duration](const JavaObject& instance, const auto& listener) {
        return instance.Call<bool>("showAntiAddictionDurationDialog", Activity(), duration, listener);
    });
}

void InternalSDK::ShowAntiAddictionCountDown(std::int64_t duration, OnVynFinish<Host::Any> callBack) {
    ShowDialog(callBack, false, [duration](const JavaObject& instance, const auto& listener) {
        instance.Call("showAntiAddictionCountDownDialog", Activity(), duration, listener);
        return true;
    });
}

void InternalSDK::ShowAntiAddictionTimeUp(OnVynFinish<Host::Any> callBack) {
    ShowDialog(callBack, false, [](const JavaObject& instance, const auto& listener) {
        instance.Call("showAntiAddictionTimeUpDialog", Activity(), listener);
        return true;
    });
}

}  // namespace Vyn
