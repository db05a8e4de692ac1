// Platform::Android::VynPay: the pay halves of the services client's store classes, as stand-ins
// over the scripted store (ScriptedStore.h): Huawei's in-app purchases on
// com.vyn.sdk.pay.hms.HmsSDK (whose login half is VynLogin's) and Flexion's billing
// (com.vyn.sdk.pay.flexion.FlexionSDK). They record their calls, keep the listener their
// initialisation is handed and answer it on the Android thread. No money moves. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kFlexionSdkClass = "com.vyn.sdk.pay.flexion.FlexionSDK";
inline constexpr const char* kFlexionListener = "com.vyn.sdk.pay.flexion.FlexionListener";
// The store names the two classes sell under in the scripted store.
inline constexpr const char* kHmsStore = "hms";
inline constexpr const char* kFlexionStore = "flexion";
// The key under which Notify reaches the listener of HmsSDK's initialize(activity, "pay", ...).
inline constexpr const char* kHmsPayListenerKey = "com.vyn.sdk.pay.hms.HmsSDK#pay";

struct VynPaySettings {
    // Huawei: the codes of the init and product-list answers (0 success). A purchase answers 0
    // when paid, 2 when cancelled, `hmsFailureCode` when it failed.
    std::int32_t hmsPayInitCode = 0;
    std::int32_t hmsProductListCode = 0;
    std::int32_t hmsFailureCode = 1;
    // Flexion: the init and product-list codes (0 success), the failure code of a purchase
    // (paid 0, cancelled 2), and the payment channel text getPaymentChannel answers.
    std::int32_t flexionInitCode = 0;
    std::int32_t flexionProductListCode = 0;
    std::int32_t flexionFailureCode = 1;
    std::string flexionPaymentChannel = "card";
};

class VynPay {
public:
    // Scripts the answers; the bridge's reset puts the defaults back and forgets calls and
    // listeners.
    static void Configure(const std::function<void(VynPaySettings&)>& edit);
    static VynPaySettings Settings();
    // One line per pay call ("buyItem gem_100 po1", "consumePurchase {...}"); objects and
    // listeners are left out.
    static std::vector<std::string> Calls();
    // Calls `method` of the listener kept under `key` (kHmsPayListenerKey, kFlexionSdkClass) on
    // the Android thread; false when there is none.
    static bool Notify(const std::string& key, const std::string& method, std::vector<Value> args);
};

}  // namespace Platform::Android
