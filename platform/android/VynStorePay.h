// Platform::Android::VynStorePay: the services client's Android pay classes for Catappult
// (com.vyn.sdk.pay.catappult.CatappultPay), Alipay (com.vyn.sdk.pay.ali.SDKPayAli), PayPal
// (com.vyn.sdk.pay.paypal.Paypal) and WeChat's web cashier (com.vyn.sdk.pay.wechat.h5.WechatSDKH5),
// as stand-ins over the scripted store (ScriptedStore.h): each sells through it, with the order id
// as developer payload, and answers its listener on the Android thread in its own codes. No store,
// cashier or account is involved and no money moves. Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

inline constexpr const char* kCatappultClass = "com.vyn.sdk.pay.catappult.CatappultPay";
inline constexpr const char* kCatappultProductClass = "com.vyn.sdk.pay.catappult.CatappultProduct";
inline constexpr const char* kCatappultPurchaseClass = "com.vyn.sdk.pay.catappult.CatappultPurchase";
inline constexpr const char* kAliPayClass = "com.vyn.sdk.pay.ali.SDKPayAli";
inline constexpr const char* kPaypalClass = "com.vyn.sdk.pay.paypal.Paypal";
inline constexpr const char* kWechatH5Class = "com.vyn.sdk.pay.wechat.h5.WechatSDKH5";

struct VynStorePaySettings {
    // Catappult: the init answer's code (0 success) and the code a failed purchase answers (a
    // cancelled one answers 2).
    std::int32_t catappultInitCode = 0;
    std::int32_t catappultFailCode = 1;
    // Alipay: the init answer's code (1 success) and the code a failed purchase answers (paid 1,
    // cancelled -1).
    std::int32_t aliInitCode = 1;
    std::int32_t aliFailCode = 0;
    // PayPal: what init answers.
    bool paypalInitResult = true;
    // WeChat's web cashier: the init answer's code (2000 success); a purchase answers 2000 once
    // the cashier is left paid, 2003 cancelled, `wechatH5FailCode` failed.
    std::int32_t wechatH5InitCode = 2000;
    std::int32_t wechatH5FailCode = 2001;
    // WeChat's app payment (com.vyn.sdk.pay.wechat.WechatSDK, whose login use VynLogin scripts):
    // paid 0 with {"mch_id", "order_id"} as data, cancelled 2, failed `wechatFailCode`, each
    // failure with the same data.
    std::int32_t wechatFailCode = -1;
};

class VynStorePay {
public:
    // Scripts the classes (the default: every init succeeds). The bridge's reset puts the
    // defaults back and forgets the calls and listeners.
    static void Configure(const std::function<void(VynStorePaySettings&)>& edit);
    static VynStorePaySettings Settings();
    // One line per call ("buyItem gem_100 po1"); objects and listeners are left out.
    static std::vector<std::string> Calls();
    // Calls `method` of the listener last handed to the class on the Android thread; false when
    // it was handed none.
    static bool Notify(const std::string& className, const std::string& method, std::vector<Value> args);
    // A Catappult purchase object as the store hands it (for tests that answer by hand).
    static Value CatappultPurchase(const std::string& sku, const std::string& payload, const std::string& token,
                                   const std::vector<std::uint8_t>& signature, const std::string& originalJson);
};

}  // namespace Platform::Android
