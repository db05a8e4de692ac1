/*
 * Passes the store work of one pay channel to GlobalSDK::Instance() and translates its answers
 * into the pay service's codes and types. BootstrapInit puts the channel into the provider
 * registry before the first scene; from then on product queries, purchases and consumption go
 * through the registered object. It keeps no state between calls: each answer lambda holds its own
 * copy of the caller's callback and does not refer to the channel. The Before... hooks edit the
 * request's parameter map in place.
 */
#include "services/Runtime/Pay/GoogleChannelPay.h"

#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Channel/VynProductList.h"
#include "services/Runtime/Pay/SDKPayGplayProxy.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &GoogleChannelPay::BootstrapInit);

using Code = SDKPayV3ErrorCode;
using List = std::optional<std::vector<nlohmann::json>>;

// Drops the line when LogUtil::I() gives null, so callers need no check of their own.
void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// A missing key and a value that is not a std::string both give empty text, so the hooks below
// treat the two alike.
std::string TextOf(const SDKCore::ParamMap& params, const char* key) {
    const auto it = params.find(key);
    if (it == params.end()) return {};
    const auto* text = Host::As<std::string>(it->second);
    return text ? *text : std::string();
}

// Adds "provider" or overwrites the one present. The value is stored as a std::string because
// TextOf finds text only under that exact type.
void SetGplay(SDKCore::ParamMap& params) {
    params["provider"] = std::string(SDKPayV3Proxy::Provider::GOOGLE_PAY);
}

// Only the ids are taken, and the entries stay untouched. An absent dictionary and one that is not
// a JSON object both give an empty vector.
std::vector<std::string> KeysOf(const std::optional<VynProductList::Entry>& dict) {
    std::vector<std::string> keys;
    if (dict && dict->is_object())
        for (const auto& item : dict->items()) keys.push_back(item.key());
    return keys;
}

}  // namespace

void GoogleChannelPay::BootstrapInit() {
    // The cast makes a repeated run harmless: a channel of this type already registered under the
    // name is left in place, while nothing there, or an object of another type, leads to a
    // registration.
    if (std::dynamic_pointer_cast<GoogleChannelPay>(P(std::string(Provider::GOOGLE_CHANNEL_PAY)))) return;
    Register(std::make_shared<GoogleChannelPay>(Provider::GOOGLE_CHANNEL_PAY));
}

void GoogleChannelPay::Init(InitCallBack callBack, const Host::Any& /*extension*/) {
    Log("VYN=>GoogleChannelPay init start.");
    GlobalSDK::Instance().Initial(
        [callBack](bool, std::int32_t code, const std::string& message, std::string data) {
            if (!callBack) return;
            // The bool argument is ignored and the code alone decides. The original code survives
            // only in the text: 2003 gives IAS_ERROR_UNKNOWN_ERROR with a message that holds
            // "errorCode=2003".
            callBack(code == Codes::CODE_SUCCEED ? Code::IAS_SUCCESS : Code::IAS_ERROR_UNKNOWN_ERROR,
                     Host::Format("GoogleChannel pay init invoked.errorCode={0} error={1}", code, message),
                     std::move(data));
        },
        std::nullopt, false);
    // Marks the return of Initial; it says nothing about whether the answer has arrived.
    Log("VYN<=GoogleChannelPay init finish.");
}

void GoogleChannelPay::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                                   const Host::Any& /*extension*/) {
    // A plain id list does not tell in-app products from subscriptions, so the ids go together in
    // the first argument and the second stays nullopt. The catalogue overload fills both.
    GlobalSDK::Instance().QueryProductDetailsAsync(
        products, std::nullopt, [callBack](Code code, const std::string& message, List list) {
            if (!callBack) return;
            Host::Any data;
            // Without a list the Any stays empty, while an empty list arrives as the text "[]", so
            // the caller can tell them apart. The replace handler swaps invalid UTF-8 for a
            // replacement character, where the default handler would throw out of this callback.
            if (list) data = nlohmann::json(*list).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            callBack(code, message, data);
        });
}

void GoogleChannelPay::ProductList(std::shared_ptr<VynProductList> vynProductList, OnSkuDetailsQueryResponse callBack,
                                   const Host::Any& /*extension*/) {
    // A null catalogue leaves both vectors empty and the query is still sent, so the caller is
    // answered by the same path as usual.
    std::vector<std::string> inApp, subs;
    if (vynProductList) {
        inApp = KeysOf(vynProductList->InAppProductList);
        subs = KeysOf(vynProductList->SubscriptionProductList);
    }
    GlobalSDK::Instance().QueryProductDetailsAsync(
        inApp, subs, [callBack](Code code, const std::string& message, List list) {
            // The try covers the caller's callback as well as the conversion, so a std::exception
            // thrown by either ends in the log.
            try {
                ProductEntries entries;
                if (list) {
                    // Made before the loop so that an empty list stays distinct from no list.
                    // Positions are kept: three elements give three entries, even when the second
                    // is no object. The dump and parse are there because json and ordered_json are
                    // different types.
                    entries.emplace();
                    // The Android side's dictionaries as they came; anything else as null.
                    for (const auto& element : *list)
                        entries->push_back(element.is_object() ? nlohmann::ordered_json::parse(element.dump())
                                                               : nlohmann::ordered_json());
                }
                if (callBack) callBack(code, message, std::move(entries));
            } catch (const std::exception& e) {
                Log(Host::Format(
                    "Exception convert google channel pay product list.e={0} code={1} message={2} data={3}",
                    std::string(e.what()), static_cast<int>(code), message,
                    list ? nlohmann::json(*list).dump() : std::string()));
            }
        });
}

void GoogleChannelPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
                           const Host::Any& /*extension*/) {
    Log("VYN=>GoogleChannelPay Buy Info start:" + info.ToString());
    const auto activity = Utils::CommonUtil::GetAndroidCurrentActivity();
    // Checked before anything is launched; the same activity is then used for the purchase itself.
    if (!Utils::CommonUtil::isGooglePlayServicesAvailable(activity)) {
        VynThreadMgr::RunInMainThread([callBack] {
            if (callBack)
                callBack(Code::IAS_ERROR_GOOGLE_SDK_ERROR, Utils::GlobalUtil::sGoogleServiceNotAvailable,
                         std::string());
        });
        return;
    }
    // Joins the three ids in a fixed order: "a1", "c2" and "s3" give "a1|c2|s3". An empty id keeps
    // its place, as in "a1||s3". The order id is not part of it and travels as its own argument.
    const std::string account = info.AccountID + "|" + info.CharacterID + "|" + info.ServerID;
    GlobalSDK::Instance().LaunchBillingFlow(
        info.CPProduct, account, orderID,
        [callBack, orderID](bool success, std::int32_t code, const std::string& message, ProductDetail detail) {
            Log(
                Host::Format("Handle native google channel pay buy item callback.success={0} errorCode={1} "
                             "errMsg={2} data={3}",
                             success, code, message, detail.Json));
            // Both signs must agree. A true flag with code 2003 still goes down the failure path,
            // and so does a false flag with code 2000, which then answers IAS_ERROR_UNKNOWN_ERROR.
            if (success && code == Codes::CODE_SUCCEED) {
                if (callBack) callBack(Code::IAS_SUCCESS, message, detail.Json);
                return;
            }
            const Code result =
                code == Codes::CODE_CANCELED ? Code::IAS_ERROR_PAYMENT_IS_CANCEL : Code::IAS_ERROR_UNKNOWN_ERROR;
            // The caller hears of the failure first and the order is cancelled afterwards. The
            // null check guards just the callback, so the cancellation also happens when nobody
            // listens.
            if (callBack) callBack(result, message, detail.Json);
            Log(
                Host::Format("To cancel google channel pay order after native buy item callback failed.success={0} "
                             "errorCode={1} errMsg={2}",
                             success, code, message));
            // The code is appended directly to the reason: 2003 gives "Native buy item callback
            // failed.2003".
            SDKPayV3::HandleCancelOrder(orderID, "Native buy item callback failed." + std::to_string(code));
        },
        activity);
    Log("VYN<=GoogleChannelPay Buy Info end.");
}

// The product and order ids are not used; the purchase is identified by the JSON text in the
// extensions. Anything but a std::string there is passed on as nullopt.
void GoogleChannelPay::ConsumeProduct(const std::string& /*productID*/, const std::string& /*vynOrderID*/,
                                      const Host::Any& extensions) {
    Log("VYN=>GoogleChannelPay ConsumeProduct start.");
    std::optional<std::string> json;
    if (const auto* text = Host::As<std::string>(extensions)) json = *text;
    GlobalSDK::Instance().ConsumePurchaseProduct(json, nullptr);
    Log("VYN<=GoogleChannelPay ConsumeProduct finish.");
}

// Uses the payload builder of the "gplay" provider, in step with the hooks below that present
// these orders under that name.
std::string GoogleChannelPay::CreatePayload(const BuyItemInfo& /*info*/, const std::string& jsonParam) {
    return SDKPayGplayProxy::GooglePayload(jsonParam);
}

void GoogleChannelPay::BeforeGetBuyList(SDKCore::ParamMap& paramsDict) {
    const std::string group = TextOf(paramsDict, "goods_group_name");
    const bool blank = Host::TextUtil::IsNullOrWhiteSpace(group);
    Log("Google channel pay before get buy list.groupName=" + group + " " + (blank ? "True" : "False"));
    // A request that names a product group keeps its provider as it came; a missing, empty or
    // whitespace-only group gets "gplay".
    if (blank) SetGplay(paramsDict);
}

void GoogleChannelPay::BeforeCreateOrder(SDKCore::ParamMap& paramsDict) {
    SetGplay(paramsDict);
}

// The route is not looked at, so the provider is replaced whichever verify request is being
// prepared.
void GoogleChannelPay::BeforeVerifyOrder(const std::string& /*routePath*/, SDKCore::ParamMap& paramsDict) {
    SetGplay(paramsDict);
}

void GoogleChannelPay::BeforeQueryNotVerifyOrder(SDKCore::ParamMap& paramsDict) {
    const std::string provider = TextOf(paramsDict, "provider");
    Log("Google channel pay before query not verify order.provider=" + provider + " " +
        (Host::TextUtil::IsNullOrWhiteSpace(provider) ? "True" : "False"));
    // Unlike the buy-list hook, a blank provider is left alone here, as is any other name: the
    // query may concern another channel's orders.
    if (provider == Provider::GOOGLE_CHANNEL_PAY) SetGplay(paramsDict);
}

}  // namespace Vyn
