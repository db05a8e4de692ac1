// com.vyn.sdk.pay.google.GooglePay: the services client's Android class in front of the store's
// billing client. This first form declares its methods with their argument types and takes every
// request (true); it answers none of them yet, and no money moves. Tests script its answers.
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"

namespace Platform::Android {

std::vector<StandInClass> VynGooglePayStandInClasses() {
    using T = Type;
    StandInClass c("com.vyn.sdk.pay.google.GooglePay");
    const auto taken = [](const Invocation&) -> Value { return true; };
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Method("initial", {T::Object, T::Object}, T::Boolean, taken);
    c.Method("startConnection", {T::Object}, T::Boolean, taken);
    c.Method("endConnection", {}, T::Boolean, taken);
    c.Method("isProductListFeatureSupported", {}, T::Boolean, taken);
    c.Method("queryProductDetailsAsync", {T::StringArray, T::String, T::Object}, T::Boolean, taken);
    c.Method("launchBillingFlow", {T::Object, T::String, T::String, T::Object}, T::Boolean, taken);
    c.Method("queryPurchasesAsync", {T::String, T::Object}, T::Boolean, taken);
    c.Method("consumeAsync", {T::String, T::Object}, T::Boolean, taken);
    c.Method("acknowledgePurchase", {T::String, T::Object}, T::Boolean, taken);
    return {c};
}

}  // namespace Platform::Android
