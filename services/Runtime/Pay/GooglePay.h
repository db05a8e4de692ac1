// Vyn::GooglePay: the handle on the services client's Android billing class; one call per Android
// method, each answering whether the Android side took the request (the answer comes later
// through the listener passed). Owned by the store channel; any thread, one at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/android/JavaObject.h"
#include "platform/android/JavaValue.h"

namespace Vyn {

class GooglePay {
public:
    static constexpr const char* ProductTypeInApp = "inapp";
    static constexpr const char* ProductTypeInSubs = "subs";
    static constexpr const char* ClassName = "com.vyn.sdk.pay.google.GooglePay";

    // Makes the Android object; an Android-side failure reaches the caller.
    GooglePay();

    // A null activity stands for the current one. Failures are logged and give false.
    bool Initial(const Platform::Android::ProxyRef& updatedListener,
                 std::optional<Platform::Android::JavaObject> androidActivity = std::nullopt);
    // Android-side failures reach the caller.
    bool StartConnection(const Platform::Android::ProxyRef& listener);
    bool EndConnection();
    bool IsProductListFeatureSupported();
    // No ids: nothing is asked and the answer is false. Android-side failures reach the caller.
    bool QueryProductDetailsAsync(const std::vector<std::string>& productIds, const std::string& productType,
                                  const Platform::Android::ProxyRef& listener);
    // `productDetails` is one of the store's own product objects kept from the product query.
    bool LaunchBillingFlow(const Platform::Android::JavaObject& productDetails,
                           const std::optional<std::string>& obfuscatedAccountId,
                           const std::optional<std::string>& obfuscatedProfileId,
                           std::optional<Platform::Android::JavaObject> androidActivity = std::nullopt);
    // Android-side failures reach the caller.
    bool QueryPurchasesAsync(const std::optional<std::string>& skuType, const Platform::Android::ProxyRef& listener);
    bool ConsumeAsync(const std::optional<std::string>& purchaseToken, const Platform::Android::ProxyRef& listener);
    bool AcknowledgePurchase(const std::optional<std::string>& purchaseToken,
                             const Platform::Android::ProxyRef& listener);

private:
    Platform::Android::JavaObject _googlePay;
};

}  // namespace Vyn
