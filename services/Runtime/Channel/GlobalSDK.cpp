/*
 * Forwards calls to a Java singleton and routes purchases to the registered pay channels. The
 * Java-facing methods fetch the cached object through Channel(), answer a fallback when it is
 * null, and catch exceptions from the call so that a failure becomes a logged default. The
 * purchase methods resolve the provider name anew on each call, look it up in the SDKPayV3Proxy
 * registry and hand the work to the channel found, so channels must be registered first. The UI
 * language lives in the preferences alone and needs no Java object.
 */
#include "services/Runtime/Channel/GlobalSDK.h"

#include <exception>
#include <memory>
#include <utility>

#include "host/base/Format.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/Preferences.h"
#include "platform/android/JavaClass.h"
#include "services/Runtime/Channel/ChannelLog.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Channel::IsBlank;
using Channel::Guarded;
using Channel::Log;

namespace {

// Supplies the constructor from an EngineContext that GlobalSDK itself lacks; the context is not
// used.
struct Holder {
    explicit Holder(Host::EngineContext&) {}
    GlobalSDK sdk;
};
Host::EngineLocal<Holder> g_holder;

JavaObject Activity() { return Utils::CommonUtil::GetAndroidCurrentActivity(); }

// The Android side answers this proxy on its own thread: the answer goes on to the main thread.
OnVynFinish<std::string> QueuedOnMain(OnVynFinish<std::string> callback) {
    // An empty callback stays empty; wrapped, it would look callable and then be invoked empty on
    // the main thread.
    if (!callback) return {};
    return [callback](bool ok, std::int32_t code, const std::string& message, std::string data) {
        // The closure holds its own copies of the message and the data, because the queued task
        // may run after the Java call that delivered them has returned.
        VynThreadMgr::RunInMainThread(
            [callback, ok, code, message, data = std::move(data)] { callback(ok, code, message, data); });
    };
}

}  // namespace

GlobalSDK& GlobalSDK::Instance() {
    if (Holder* holder = g_holder.Get()) return holder->sdk;
    // Process-wide: the stand-in for calls made while no host runs; emptied on every read.
    static thread_local GlobalSDK none;
    none._androidChannelObject = {};
    return none;
}

// Null is the only sign of failure, so each caller must test the result. Only a successful lookup
// is kept: after a failed one the next call tries again and writes the log lines again.
JavaObject GlobalSDK::Channel() {
    if (!_androidChannelObject.IsNull()) return _androidChannelObject;
    Log("Create android global sdk instance.");
    try {
        _androidChannelObject = JavaClass(kClassName).CallStatic<JavaObject>("getInstance");
    } catch (const std::exception& e) {
        Log(std::string("Exception create android global sdk instance.e=") + e.what());
        _androidChannelObject = {};
    }
    Log(std::string("Finish android global sdk instance.") + (_androidChannelObject.IsNull() ? "False" : "True"));
    return _androidChannelObject;
}

std::optional<std::string> GlobalSDK::GetXmlConfigString() {
    const JavaObject channel = Channel();
    if (channel.IsNull()) return std::nullopt;
    // The default is an optional that holds an empty text, which keeps a failed call distinct from
    // the nullopt of a missing object. Its type also fixes the return type of Guarded.
    return Guarded("get xml config", std::optional<std::string>(std::string()),
                   [&] { return std::optional(channel.Call<std::string>("getXmlConfigString", Activity())); });
}

std::optional<std::string> GlobalSDK::GetCustomParams(const std::optional<std::string>& key) {
    const JavaObject channel = Channel();
    if (channel.IsNull()) return std::nullopt;
    // Here the default holds no value, so a caller cannot tell a failed call from a missing
    // object. An absent key is sent as an empty text.
    return Guarded("get custom params", std::optional<std::string>(), [&] {
        return channel.Call<std::optional<std::string>>("getCustomParams", Activity(), key.value_or(std::string()));
    });
}

bool GlobalSDK::SelectLoginPlatform(const std::optional<std::string>& selectOptionJson,
                                    OnVynSDKFinish<std::string> callback) {
    const JavaObject channel = Channel();
    if (channel.IsNull()) return false;
    return Guarded("select login platform", false, [&] {
        // The proxy takes over the callback. If the call throws, this method does not invoke it,
        // and the caller learns of the failure only from the false result.
        return channel.Call<bool>("selectLoginPlatform", Activity(), selectOptionJson.value_or(std::string()),
                                  std::make_shared<AndroidNativeSDKCallback>(std::move(callback)));
    });
}

bool GlobalSDK::DismissSelectLoginPlatforms() {
    Log("To dismiss android channel login select platforms.");
    const JavaObject channel = Channel();
    if (channel.IsNull()) return false;
    return Guarded("dismiss login platforms", false,
                   [&] { return channel.Call<bool>("dismissLoginPlatforms", Activity()); });
}

void GlobalSDK::NotifyGetCodeResult(bool isSuccess, std::int32_t errorCode, const std::string& message) {
    const JavaObject channel = Channel();
    if (channel.IsNull()) {
        Log("Fail NotifyGetCodeResult while androidJavaObject null.");
        return;
    }
    // The Java method returns nothing, so the lambda returns a dummy true to match the bool that
    // Guarded expects; the result is dropped.
    Guarded("notify get code result", false, [&] {
        channel.Call("callGetCodeListener", isSuccess, errorCode, message);
        return true;
    });
}

bool GlobalSDK::Toast(const std::optional<std::string>& key, const std::optional<std::string>& errorMsg) {
    Log("To toast android channel message.key=" + key.value_or(""));
    const JavaObject channel = Channel();
    if (channel.IsNull()) return false;
    return Guarded("toast", false, [&] {
        return channel.Call<bool>("toast", Activity(), key.value_or(std::string()), errorMsg.value_or(std::string()));
    });
}

bool GlobalSDK::SetUiLanguage(const std::string& language) {
    if (IsBlank(language)) {
        Log("Clean android global ui language.");
        // Deleting the key, instead of storing a blank, makes HasKey fail in GetLatestUiLanguage,
        // which then returns the caller's default.
        Host::Preferences::DeleteKey(LABEL_ANDROID_GLOBAL_LANGUAGE);
    } else {
        Log("Set android global ui language." + language);
        Host::Preferences::SetString(LABEL_ANDROID_GLOBAL_LANGUAGE, language);
    }
    // Saves either change, the removal as well as the new value. The true below is returned on
    // both paths and says nothing about which one ran.
    Host::Preferences::Save();
    return true;
}

std::string GlobalSDK::GetLatestUiLanguage(const std::string& def) {
    if (!Host::Preferences::HasKey(LABEL_ANDROID_GLOBAL_LANGUAGE)) return def;
    return Host::Preferences::GetString(LABEL_ANDROID_GLOBAL_LANGUAGE, def);
}

// A configured value that is not blank wins and is returned untrimmed, so it must equal a
// registered provider string exactly. An empty result means that the object was missing, the call
// failed or the Java side gave an empty name; PayChannel then normally finds nothing.
std::string GlobalSDK::GetGlobalPayProvider() {
    const std::string configProvider = GetCustomParams("PayProvider").value_or("");
    if (!IsBlank(configProvider)) {
        Log("Get global sdk pay provider from config.configProvider=" + configProvider);
        return configProvider;
    }
    const JavaObject channel = Channel();
    if (channel.IsNull()) {
        Log("Fail get global sdk pay provider while androidJavaObject null.configProvider=" + configProvider);
        return {};
    }
    Log("Select global sdk pay provider.configProvider=" + configProvider);
    return Guarded("get pay provider", std::string(), [&] { return channel.Call<std::string>("getPayProvider", Activity()); });
}

// An entry holding a null pointer counts as missing, since callers of Proxies() can write to the
// map directly. The returned shared_ptr keeps the channel alive for the caller's use even if the
// registry changes meanwhile. The provider is appended to `failure` with no separator.
std::shared_ptr<SDKPayV3Proxy> GlobalSDK::PayChannel(const std::string& provider, const char* failure) {
    auto& proxies = SDKPayV3Proxy::Proxies();
    const auto it = proxies.find(provider);
    if (it != proxies.end() && it->second) return it->second;
    Log(failure + provider);
    return nullptr;
}

bool GlobalSDK::GlobalPayInit(SDKPayV3Proxy::InitCallBack callBack, const Host::Any& extension) {
    const std::string provider = GetGlobalPayProvider();
    const auto channel = PayChannel(provider, "Fail init global pay while provider invalid or not exist.");
    if (!channel) {
        // Without a provider there is nothing to start: the init answers success with the message;
        // the false result tells of the missing provider, and a purchase answers 11.
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_SUCCESS, "Global provider empty or not exist.", std::string());
        return false;
    }
    Log("To init global pay provider." + provider);
    // The true below means only that a channel received the request. The base class Init neither
    // acts nor calls back, so a channel that does not override it leaves the caller without an
    // answer.
    channel->Init(std::move(callBack), extension);
    return true;
}

bool GlobalSDK::GetGlobalProductList(const std::vector<std::string>& products,
                                     SDKPayV3Proxy::GetProductListCallBack callBack, const Host::Any& extension) {
    const std::string provider = GetGlobalPayProvider();
    const auto channel = PayChannel(provider, "Fail get global pay product list while provider invalid or not exist.");
    if (!channel) {
        // The refusal reaches the caller twice: first through callBack, which runs inside this
        // call, and then as the false result.
        if (callBack) callBack(kProviderMissingCode, "Global provider invalid or not exist.", std::string());
        return false;
    }
    // Logged before the hand-over, because after the move below callBack could no longer show
    // whether the caller passed one.
    Log(Host::Format("To get global pay product list.{0} {1} callBack={2}", provider, products.size(),
                     callBack ? "True" : "False"));
    channel->ProductList(products, std::move(callBack), extension);
    return true;
}

// The item and the order id are borrowed from the caller, so a channel that finishes the purchase
// later has to keep its own copies.
bool GlobalSDK::GlobalBuy(const BuyItemInfo& info, const std::string& orderID, SDKPayV3Proxy::BuyItemCallBack callBack,
                          const Host::Any& extension) {
    const std::string provider = GetGlobalPayProvider();
    const auto channel = PayChannel(provider, "Fail buy global pay while provider invalid or not exist.");
    if (!channel) {
        if (callBack) callBack(kProviderMissingCode, "Global provider invalid or not exist.", std::string());
        return false;
    }
    Log("To buy global pay product." + provider + " " + orderID + " " + info.ProductID);
    channel->Buy(info, orderID, std::move(callBack), extension);
    return true;
}

// There is no callback, and the channel's ConsumeProduct returns nothing. False means that no
// channel was found; true confirms the hand-over, not that the product was consumed.
bool GlobalSDK::GlobalConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                                     const Host::Any& extensions) {
    const std::string provider = GetGlobalPayProvider();
    const auto channel = PayChannel(provider, "Fail consume global pay while provider invalid or not exist.");
    if (!channel) return false;
    Log(Host::Format("To consume global pay product.{0} {1} {2}", provider, productID, vynOrderID));
    channel->ConsumeProduct(productID, vynOrderID, extensions);
    return true;
}

// As with GlobalConsumeProduct, the result reports only whether a channel was told.
bool GlobalSDK::GlobalVerifySuccess(const std::string& productID, const std::string& vynOrderID,
                                    const Host::Any& extensions) {
    const std::string provider = GetGlobalPayProvider();
    const auto channel = PayChannel(provider, "Fail verify success global pay while provider invalid or not exist.");
    if (!channel) return false;
    Log("To verify success global pay product." + provider + " productID=" + productID + " vynOrderID=" + vynOrderID);
    channel->VerifySuccess(productID, vynOrderID, extensions);
    return true;
}

// An empty text has two meanings that the caller cannot tell apart: no channel is registered, or
// the channel adds no payload, as in the base class.
std::string GlobalSDK::GlobalCreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    const std::string provider = GetGlobalPayProvider();
    const auto channel = PayChannel(provider, "Fail create playload global pay while provider invalid or not exist.");
    if (!channel) return {};
    Log("To create payload global pay product." + provider + " info=" + info.ProductID + " jsonParam=" + jsonParam);
    return channel->CreatePayload(info, jsonParam);
}

bool GlobalSDK::ConsumePurchaseProduct(const std::optional<std::string>& consumingProductJson,
                                       OnVynFinish<std::string> callback) {
    const JavaObject channel = Channel();
    if (channel.IsNull()) {
        Log("Fail consume purchase product while android javaObject NULL.");
        // The refusal goes through RunInMainThread, the same route QueuedOnMain gives to Java
        // answers, so the callback has one way of arriving.
        if (callback)
            VynThreadMgr::RunInMainThread(
                [callback] { callback(false, Codes::CODE_ARGS_INVALID, "Android javaObject NULL.", std::string()); });
        return false;
    }
    // Behaves like Guarded but writes its own log text. After an exception the caller gets false
    // and this method does not invoke the callback, which may already have moved into the proxy.
    try {
        return channel.Call<bool>("consumePurchaseProduct", consumingProductJson.value_or(""),
                                  std::make_shared<OnAndroidNativeSDKFinish>(QueuedOnMain(std::move(callback))));
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay Exception ConsumePurchaseProduct google pay ex:") + e.what());
    }
    return false;
}

}  // namespace Vyn
