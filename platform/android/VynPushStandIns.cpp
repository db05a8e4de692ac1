// The push classes of the services client's Android side: the badge reset (recorded by the
// bridge's call count), the FCM push class (its instance id, dependency check, listeners, token and
// permission requests), the Baidu push SDK, the plug-in "sample" and the Huawei push class, and the
// asset listing of the player activity. The Bridge's reset builds them anew, which forgets the
// scripts and the listeners.
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "host/storage/Folders.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynPush.h"

namespace Platform::Android {

namespace {

constexpr const char* kFirebasePushClass = "com.vyn.sdk.push.firebase.FirebasePush";

struct Channels {
    std::mutex mutex;
    std::map<VynPush::Channel, std::optional<std::string>> tokens;
    std::map<VynPush::Channel, ProxyRef> listeners;
    ProxyRef fcmMessages;
    int dependencyCode = 2000;
    std::string dependencyMessage;

    void Reset() {
        std::lock_guard lock(mutex);
        tokens = {{VynPush::Channel::Fcm, "fcm-token-0001"},
                  {VynPush::Channel::Baidu, "baidu-push-0001"},
                  {VynPush::Channel::Plugin, "plugin-token-0001"},
                  {VynPush::Channel::Huawei, "hms-token-0001"}};
        listeners.clear();
        fcmMessages = nullptr;
        dependencyCode = 2000;
        dependencyMessage.clear();
    }
};
Channels g_channels;

// The method each channel's listener takes a token by, with its arguments.
void CallToken(VynPush::Channel channel, ProxyRef listener, const std::string& token) {
    switch (channel) {
        case VynPush::Channel::Fcm: AndroidThread::CallProxy(std::move(listener), "onSdkChanged", {token}); break;
        case VynPush::Channel::Baidu: AndroidThread::CallProxy(std::move(listener), "onInitCallback", {token}); break;
        case VynPush::Channel::Plugin:
            AndroidThread::CallProxy(std::move(listener), "getPushToken",
                                     {std::string("sample"), token, std::string()});
            break;
        case VynPush::Channel::Huawei: AndroidThread::CallProxy(std::move(listener), "receiveToken", {token}); break;
    }
}

// Keeps `listener` as the channel's and hands it the channel's start token.
void Start(VynPush::Channel channel, const ProxyRef& listener) {
    std::optional<std::string> token;
    {
        std::lock_guard lock(g_channels.mutex);
        g_channels.listeners[channel] = listener;
        token = g_channels.tokens[channel];
    }
    if (listener && token) CallToken(channel, listener, *token);
}

ProxyRef ProxyAt(const Invocation& call, std::size_t index) {
    const ProxyRef* proxy = std::get_if<ProxyRef>(&call.args.at(index));
    return proxy ? *proxy : nullptr;
}

StandInClass BadgeUtil() {
    using T = Type;
    StandInClass c(kBadgeUtilClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("resetBadgeCount", {}, T::Void, [](const Invocation&) -> Value { return {}; });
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
        ProxyRef callback = ProxyAt(call, 1);
        if (!callback) throw AndroidException("java.lang.NullPointerException", CallLine(call));
        const auto id = StandIns::Settings().firebaseInstanceId;
        AndroidThread::CallProxy(std::move(callback), "onSdkFinish",
                                 {std::int32_t{0}, std::string(), id.value_or(std::string())});
        return true;
    });
    c.Method("checkDependencyAvailable", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        std::int32_t code = 0;
        std::string message;
        {
            std::lock_guard lock(g_channels.mutex);
            code = g_channels.dependencyCode;
            message = g_channels.dependencyMessage;
        }
        if (ProxyRef callback = ProxyAt(call, 1))
            AndroidThread::CallProxy(std::move(callback), "onSdkFinish", {code, message, std::string()});
        return {};
    });
    c.Method("authInitEnabled", {T::Boolean}, T::Boolean, [](const Invocation&) -> Value { return true; });
    c.Method("setTokenUpdateListener", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        std::lock_guard lock(g_channels.mutex);
        g_channels.listeners[VynPush::Channel::Fcm] = ProxyAt(call, 0);
        return true;
    });
    c.Method("setMessageReceivedListener", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        std::lock_guard lock(g_channels.mutex);
        g_channels.fcmMessages = ProxyAt(call, 0);
        return true;
    });
    c.Method("requestToken", {T::Object, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef listener;
        {
            std::lock_guard lock(g_channels.mutex);
            listener = g_channels.listeners[VynPush::Channel::Fcm];
        }
        Start(VynPush::Channel::Fcm, listener);
        return true;
    });
    c.Method("requestPermission", {T::Object, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        if (ProxyRef callback = ProxyAt(call, 1))
            AndroidThread::CallProxy(std::move(callback), "onSdkFinish",
                                     {std::int32_t{2000}, std::string(), std::string("granted")});
        return true;
    });
    c.Method("initial", {T::Object, T::Object}, T::Boolean, [](const Invocation&) -> Value { return true; });
    return c;
}

StandInClass BaiduPush() {
    using T = Type;
    StandInClass c(kBaiduPushClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("Init", {T::Object, T::String, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        Start(VynPush::Channel::Baidu, ProxyAt(call, 3));
        return {};
    });
    c.Static("SetAlias", {T::String}, T::Void, [](const Invocation&) -> Value { return {}; });
    c.Static("SetDebug", {T::Boolean}, T::Void, [](const Invocation&) -> Value { return {}; });
    return c;
}

StandInClass SamplePlugin() {
    using T = Type;
    StandInClass c(kSamplePushPluginClass);
    c.Static("setPushTokenListener", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        std::lock_guard lock(g_channels.mutex);
        g_channels.listeners[VynPush::Channel::Plugin] = ProxyAt(call, 0);
        return {};
    });
    c.Static("init", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef listener;
        {
            std::lock_guard lock(g_channels.mutex);
            listener = g_channels.listeners[VynPush::Channel::Plugin];
        }
        Start(VynPush::Channel::Plugin, listener);
        return {};
    });
    return c;
}

StandInClass HuaweiHmsPush() {
    using T = Type;
    StandInClass c(kHuaweiHmsPushClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("init", {T::String, T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        Start(VynPush::Channel::Huawei, ProxyAt(call, 2));
        return {};
    });
    return c;
}

// The app's packaged assets: the entries of a folder of the packaged folder, in name order.
StandInClass AssetManager() {
    using T = Type;
    StandInClass c(kAssetManagerClass);
    c.Method("list", {T::String}, T::StringArray, [](const Invocation& call) -> Value {
        std::vector<std::string> names;
        std::error_code ec;
        const std::filesystem::path folder =
            std::filesystem::path(Host::Folders::Packaged()) / call.Arg<std::string>(0);
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    });
    return c;
}

}  // namespace

Value AssetManagerObject() {
    return JavaObject::Make(kAssetManagerClass).Ref();
}

void VynPush::SetStartToken(Channel channel, std::optional<std::string> token) {
    std::lock_guard lock(g_channels.mutex);
    g_channels.tokens[channel] = std::move(token);
}

bool VynPush::DeliverToken(Channel channel, const std::string& token) {
    ProxyRef listener;
    {
        std::lock_guard lock(g_channels.mutex);
        listener = g_channels.listeners[channel];
    }
    if (!listener) return false;
    CallToken(channel, std::move(listener), token);
    return true;
}

bool VynPush::DeliverMessage(Channel channel, const std::string& message) {
    ProxyRef listener;
    {
        std::lock_guard lock(g_channels.mutex);
        listener = channel == Channel::Fcm      ? g_channels.fcmMessages
                   : channel == Channel::Huawei ? g_channels.listeners[channel]
                                                : nullptr;
    }
    if (!listener) return false;
    AndroidThread::CallProxy(std::move(listener), channel == Channel::Fcm ? "onSdkChanged" : "receiveMessage",
                             {message});
    return true;
}

void VynPush::SetDependencyAnswer(int code, std::string message) {
    std::lock_guard lock(g_channels.mutex);
    g_channels.dependencyCode = code;
    g_channels.dependencyMessage = std::move(message);
}

std::vector<StandInClass> VynPushStandInClasses() {
    g_channels.Reset();
    return {BadgeUtil(), FirebasePush(), BaiduPush(), SamplePlugin(), HuaweiHmsPush(), AssetManager()};
}

}  // namespace Platform::Android
