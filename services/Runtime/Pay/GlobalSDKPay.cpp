// The global channel's calls that hand the channel objects of the pay side: its start
// (GlobalSDK::Initial, with the native invoker), the billing flow and the product details (with
// the store listeners). They sit with the payment floor those objects belong to, above the
// channel bridge that declares them. Main thread.
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "services/Runtime/Channel/ChannelLog.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Pay/NativeInvoker.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

using Channel::Guarded;
using Channel::Log;

// Both aliases must stay one type, since QueryProductDetailsAsync takes the payment's callback as
// it is, with no adapter between them. Changing one alias alone stops the build here.
static_assert(std::is_same_v<GlobalSDK::ProductDetailsCallBack, SDKPayV3::GetProductListCallBack>,
              "the global channel hands the store's product details to the payment's callback");
using Platform::Android::JavaObject;

// Failures found on this side are answered twice over: the return value is false at once and the
// callback is queued with a code and a message. A false that comes from the Java init is returned
// as it is, without passing through fail.
bool GlobalSDK::Initial(OnVynSDKFinish<std::string> callback, const std::optional<std::string>& args, bool force) {
    // The outer lambda may hold the callback by reference because it is used only during this
    // call. The queued one needs its own copy, as it runs after Initial may have returned. It
    // always returns false, so that a caller can write return fail(...); without a callback that
    // false is the whole answer.
    const auto fail = [&callback](std::int32_t code, std::string message) {
        if (callback)
            VynThreadMgr::RunInMainThread(
                [callback, code, message = std::move(message)] { callback(false, code, message, std::string()); });
        return false;
    };
    const JavaObject channel = Channel();
    if (channel.IsNull()) {
        Log("Fail initial global sdk while androidJavaObject null.");
        return fail(Codes::CODE_ARGS_INVALID, "AndroidJavaObject null.");
    }
    try {
        // The callback is copied into the native callback object, not moved, because the catch
        // block may still need it for fail. Absent args travel as an empty text.
        return channel.Call<bool>("init", Utils::CommonUtil::GetAndroidCurrentActivity(), args.value_or(std::string()),
                                  force, std::make_shared<AndroidNativeSDKCallback>(callback),
                                  std::make_shared<NativeInvoker>());
    } catch (const std::exception& e) {
        Log(std::string("Exception initial global sdk.e=") + e.what());
        return fail(Codes::CODE_EXCEPTION, std::string("Exception initial global sdk.e=") + e.what());
    }
}

bool GlobalSDK::LaunchBillingFlow(const std::optional<std::string>& productId,
                                  const std::optional<std::string>& obfuscatedAccountId,
                                  const std::optional<std::string>& obfuscatedProfileId,
                                  OnVynSDKFinish<ProductDetail> callback, std::optional<JavaObject> androidActivity) {
    const JavaObject channel = Channel();
    if (channel.IsNull()) {
        Log("Fail launch billing flow while android javaObject NULL.");
        // The callback is queued, not called directly, so the caller has its false before any
        // answer when it runs on the main thread. ProductDetail{} fills the place of a purchase.
        if (callback)
            VynThreadMgr::RunInMainThread(
                [callback] { callback(false, Codes::CODE_ARGS_INVALID, "Error invalid.", ProductDetail{}); });
        return false;
    }
    try {
        // An absent id is sent as an empty text, so the Java method gets a string in each place.
        // An activity handed in by the caller wins; the current one is looked up only without it.
        return channel.Call<bool>("vynLaunchBillingFlow", productId.value_or(""), obfuscatedAccountId.value_or(""),
                                  obfuscatedProfileId.value_or(""),
                                  std::make_shared<OnNativeProductPurchaseResponseListener>(std::move(callback)),
                                  androidActivity ? *androidActivity : Utils::CommonUtil::GetAndroidCurrentActivity());
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay Exception LaunchBillingFlow ex:") + e.what());
    }
    return false;
}

bool GlobalSDK::QueryProductDetailsAsync(const std::optional<std::vector<std::string>>& inAppProducts,
                                         const std::optional<std::vector<std::string>>& subsProducts,
                                         ProductDetailsCallBack callBack) {
    const JavaObject channel = Channel();
    if (channel.IsNull()) {
        Log("Fail query product details async while android javaObject NULL.");
        // Captured by value, since the queued work can run after this method has ended. The last
        // argument is an empty product result.
        if (callBack)
            VynThreadMgr::RunInMainThread(
                [callBack] { callBack(SDKPayV3ErrorCode::IAS_ERROR_JSON_ERROR, "Android javaObject NULL.", {}); });
        return false;
    }
    return Guarded("query product details", false, [&] {
        // An absent list becomes an empty one, so the Java side is given two lists in any case:
        // with only subsProducts {"vip"} it receives [] and ["vip"]. The listener takes over the
        // callback, and the bool returned is the Java method's own.
        return channel.Call<bool>("vynQueryProductDetailsAsync", inAppProducts.value_or(std::vector<std::string>{}),
                                  subsProducts.value_or(std::vector<std::string>{}),
                                  std::make_shared<OnNativeProductDetailsResponseListener>(std::move(callBack)));
    });
}

}  // namespace Vyn
