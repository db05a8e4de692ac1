// The services client's own Android helpers for the device: the advertising-id loader (answers
// its listener once, on the Android thread, with the scripted id), the VPN test (a scripted
// flag); the push class is with the push stand-ins (VynPushStandIns.cpp). No advertising id or
// network is asked.
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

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

}  // namespace

std::vector<StandInClass> VynDeviceStandInClasses() {
    return {AdvertisingId(), VynNetworkUtil()};
}

}  // namespace Platform::Android
