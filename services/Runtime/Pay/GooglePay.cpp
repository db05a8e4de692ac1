/*
 * Holds one Java object, made in the constructor, and turns each method into a call by name on it.
 * Failures end in one of two ways: methods that go through Logged write the exception's text to
 * the log and return false, while the others let it reach the caller. Absent optional texts are
 * sent as empty strings.
 */
#include "services/Runtime/Pay/GooglePay.h"

#include <exception>

#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {
using Platform::Android::JavaObject;
using Platform::Android::ProxyRef;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// An absent optional and a JavaObject that wraps null are treated alike.
JavaObject ActivityOr(std::optional<JavaObject> activity) {
    return activity && !activity->IsNull() ? *activity : Utils::CommonUtil::GetAndroidCurrentActivity();
}

// Runs an Android call whose failure is only logged: the message, then the failure's text.
template <typename Call>
bool Logged(const char* message, Call&& call) {
    // A false result can mean that the Android side declined or that the call threw; only the log
    // line tells them apart. Exceptions not derived from std::exception pass through.
    try {
        return call();
    } catch (const std::exception& e) {
        Log(std::string(message) + e.what());
    }
    return false;
}
}  // namespace

GooglePay::GooglePay() : _googlePay(ClassName) {}

bool GooglePay::Initial(const ProxyRef& updatedListener, std::optional<JavaObject> androidActivity) {
    return Logged("VYN=>GPay Exception initial google play.e=", [&] {
        // ActivityOr runs inside the lambda, so a failed lookup of the current activity is logged
        // like a failed "initial".
        return _googlePay.Call<bool>("initial", ActivityOr(std::move(androidActivity)), updatedListener);
    });
}

bool GooglePay::StartConnection(const ProxyRef& listener) {
    // Not wrapped in Logged, so the caller can tell a refusal, which is false, from a failure,
    // which is an exception.
    return _googlePay.Call<bool>("startConnection", listener);
}

bool GooglePay::EndConnection() {
    return Logged("VYN=>GPay Exception EndConnection.e=", [&] { return _googlePay.Call<bool>("endConnection"); });
}

bool GooglePay::IsProductListFeatureSupported() {
    return Logged("VYN=>GPay Exception check google pay isProductListFeatureSupported.e=",
                  [&] { return _googlePay.Call<bool>("isProductListFeatureSupported"); });
}

bool GooglePay::QueryProductDetailsAsync(const std::vector<std::string>& productIds, const std::string& productType,
                                         const ProxyRef& listener) {
    // Returns before the Java call, so the listener hears nothing on this path. A caller waiting
    // for it has to take false as the end of the query.
    if (productIds.empty()) {
        Log("Fail query google pay product details async while productIdsJavaObject invalid.");
        return false;
    }
    return _googlePay.Call<bool>("queryProductDetailsAsync", productIds, productType, listener);
}

bool GooglePay::LaunchBillingFlow(const JavaObject& productDetails,
                                  const std::optional<std::string>& obfuscatedAccountId,
                                  const std::optional<std::string>& obfuscatedProfileId,
                                  std::optional<JavaObject> androidActivity) {
    return Logged("VYN<=GPay Exception LaunchBillingFlow ex:", [&] {
        // Both ids are optional, and value_or makes sure the Java method gets two strings, never
        // null.
        return _googlePay.Call<bool>("launchBillingFlow", productDetails, obfuscatedAccountId.value_or(""),
                                     obfuscatedProfileId.value_or(""), ActivityOr(std::move(androidActivity)));
    });
}

bool GooglePay::QueryPurchasesAsync(const std::optional<std::string>& skuType, const ProxyRef& listener) {
    return _googlePay.Call<bool>("queryPurchasesAsync", skuType.value_or(""), listener);
}

bool GooglePay::ConsumeAsync(const std::optional<std::string>& purchaseToken, const ProxyRef& listener) {
    // A missing token is still sent, as an empty string; the decision about it is left to the
    // Android side.
    return Logged("VYN<=GPay Exception Consume google pay purchase ex:",
                  [&] { return _googlePay.Call<bool>("consumeAsync", purchaseToken.value_or(""), listener); });
}

bool GooglePay::AcknowledgePurchase(const std::optional<std::string>& purchaseToken, const ProxyRef& listener) {
    return Logged("VYN<=GPay Exception AcknowledgePurchase google pay purchase ex:",
                  [&] { return _googlePay.Call<bool>("acknowledgePurchase", purchaseToken.value_or(""), listener); });
}

}  // namespace Vyn
