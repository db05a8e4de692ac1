// The services client's own Android helpers for the device: the advertising-id loader (answers
// its listener once, on the Android thread, with the scripted id), the VPN test (a scripted
// flag) and the push class's instance-id request (answers its OnSDKFinish proxy on the Android
// thread). No advertising id, network or push service is asked.
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

constexpr const char* kFirebasePushClass = "com.vyn.sdk.push.firebase.FirebasePush";

ProxyRef ProxyArg(const Invocation& call, std::size_t index) {
    const ProxyRef* proxy = std::get_if<ProxyRef>(&call.args.at(index));
    if (!proxy || !*proxy) {
        throw AndroidException("java.lang.NullPointerException",
                               "argument " + std::to_string(index) + " of " + call.className + "." + call.method);
    }
    return *proxy;
}

StandInClass AdvertisingId() {
    using T = Type;
    StandInClass c("com.vyn.sdk.google.ads.AdvertisingId");
    c.Static("loadAdvertisingId", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef listener = ProxyArg(call, 1);
        if (const auto id = StandIns::Settings().advertisingId)
            AndroidThread::CallProxy(std::move(listener), "onAdvertisingIdLoad", {*id});
        return {};
    });
    return c;
}

StandInClass VynNetworkUtil() {
    using T = Type;
    StandInClass c("com.vyn.sdk.utils.VynNetworkUtil");
    c.Static("isVPNConnected", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return StandIns::Settings().vpnConnected;
    });
    return c;
}

StandInClass FirebasePush() {
    using T = Type;
    StandInClass c(kFirebasePushClass);
    // Without an instance id there is no push instance.
    c.Static("getInstance", {}, T::Object, [](const Invocation&) -> Value {
        if (!StandIns::Settings().firebaseInstanceId) return std::monostate{};
        return JavaObject::Make(kFirebasePushClass).Ref();
    });
    c.Method("requestInstanceId", {T::Object, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef callback = ProxyArg(call, 1);
        const auto id = StandIns::Settings().firebaseInstanceId;
        AndroidThread::CallProxy(std::move(callback), "onSdkFinish",
                                 {std::int32_t{0}, std::string(), id.value_or(std::string())});
        return true;
    });
    return c;
}

}  // namespace

std::vector<StandInClass> VynDeviceStandInClasses() {
    return {AdvertisingId(), VynNetworkUtil(), FirebasePush()};
}

}  // namespace Platform::Android
