// Vyn::SDKPayV3Proxy: the base of every store channel of the payment facade, and the registry that
// finds a channel by its provider string; the facade's result codes, the provider strings and the
// hooks a channel may add to see the pay-service requests before they go. Channels register once
// per running host, before the first scene; everything else runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "services/Runtime/Channel/BuyItemInfo.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

// The code of every pay callback. Two names share 0; texts write a code by its (first) name.
enum class SDKPayV3ErrorCode : int {
    IAS_ERROR_UNKNOWN_ERROR = -1,
    IAS_SUCCESS = 0,
    IAS_ERROR_NO_ERROR = 0,
    IAS_ERROR_PAYMENT_IS_PAYING = 1,
    IAS_ERROR_PAYMENT_IS_CANCEL = 2,
    IAS_ERROR_MISSING_PARAMETER = 3,
    IAS_ERROR_GOOGLE_SDK_ERROR = 4,
    IAS_ERROR_APPLE_SDK_ERROR = 5,
    IAS_ERROR_JSON_ERROR = 6,
    IAS_ERROR_CANCEL_ORDER_FAILURE = 7,
    IAS_ERROR_CREATE_ORDER_FAILURE = 8,
    PAY_CP_PRODUCT_NOT_EXIST = 10,
    PAY_CP_CHANNEL_NOT_EXIST = 11,
    IAS_IN_PROGRESS = 12,
    IOS_ORDER_UNCONFIRMED = 30,
    IOS_ORDER_NOT_FOUND = 31,
    GPLAY_ORDER_UNCONFIRMED = 32,
    GPLAY_ORDER_NOT_FOUND = 33,
    HUAWEIHMS_USER_NOT_LOGIN = 34,
    HUAWEIHMS_AREA_NOT_SUPPORTED = 35,
    NOT_INSTALL_DEPEND_APP = 36,
    TIME_OUT = 37,
    GPLAY_STORE_NOT_SUPPORT = 38,
    IOS_ORDER_NO_TRANSACTION_IDENTIFIER_NO_ORIGINAL_TRANSACTION = 1032,
    IOS_ORDER_NO_TRANSACTION_IDENTIFIER_HAS_ORIGINAL_TRANSACTION = 1033,
};
HOST_ENUM_NAMES(SDKPayV3ErrorCode, IAS_ERROR_UNKNOWN_ERROR, IAS_SUCCESS, IAS_ERROR_NO_ERROR,
                IAS_ERROR_PAYMENT_IS_PAYING, IAS_ERROR_PAYMENT_IS_CANCEL, IAS_ERROR_MISSING_PARAMETER,
                IAS_ERROR_GOOGLE_SDK_ERROR, IAS_ERROR_APPLE_SDK_ERROR, IAS_ERROR_JSON_ERROR,
                IAS_ERROR_CANCEL_ORDER_FAILURE, IAS_ERROR_CREATE_ORDER_FAILURE, PAY_CP_PRODUCT_NOT_EXIST,
                PAY_CP_CHANNEL_NOT_EXIST, IAS_IN_PROGRESS, IOS_ORDER_UNCONFIRMED, IOS_ORDER_NOT_FOUND,
                GPLAY_ORDER_UNCONFIRMED, GPLAY_ORDER_NOT_FOUND, HUAWEIHMS_USER_NOT_LOGIN, HUAWEIHMS_AREA_NOT_SUPPORTED,
                NOT_INSTALL_DEPEND_APP, TIME_OUT, GPLAY_STORE_NOT_SUPPORT,
                IOS_ORDER_NO_TRANSACTION_IDENTIFIER_NO_ORIGINAL_TRANSACTION,
                IOS_ORDER_NO_TRANSACTION_IDENTIFIER_HAS_ORIGINAL_TRANSACTION);

// A product as a store's billing answer describes it: its id and the answer's JSON as it came.
struct ProductDetail {
    std::string ProductId;
    std::string Json;
};

class VynProductList;

class SDKPayV3Proxy {
public:
    // Store product entries as dictionaries; none on failure.
    using ProductEntries = std::optional<std::vector<nlohmann::ordered_json>>;
    using OnSkuDetailsQueryResponse =
        std::function<void(SDKPayV3ErrorCode code, const std::string& message, ProductEntries productList)>;
    using InitCallBack = std::function<void(SDKPayV3ErrorCode code, const std::string& message, Host::Any data)>;
    using GetProductListCallBack = InitCallBack;
    using BuyItemCallBack = InitCallBack;
    using CancelOrderCallBack = std::function<void(bool success)>;

    // The provider strings channels register under.
    struct Provider {
        static constexpr const char* IOS = "ios";
        static constexpr const char* GOOGLE_PAY = "gplay";
        static constexpr const char* PAYPAL = "paypal";
        static constexpr const char* ALIPAY = "alipayv2";
        static constexpr const char* FLEXION = "flexion";
        static constexpr const char* WECHAT = "weixin";
        static constexpr const char* HMS = "huaweihms";
        static constexpr const char* WECHAT_H5 = "weixinh5";
        static constexpr const char* ANDROID = "android";
        static constexpr const char* XIAO_MI = "xiaomi";
        static constexpr const char* OPPO = "oppo";
        static constexpr const char* NINE_GAME = "ninegame";
        static constexpr const char* AGGREGATE = "aggregate";
        static constexpr const char* GOOGLE_CHANNEL_PAY = "googleChannelPay";
        static constexpr const char* CATAPPULT = "catappult";
    };

    explicit SDKPayV3Proxy(std::string mode = {}) : mode_(std::move(mode)) {}
    virtual ~SDKPayV3Proxy() = default;

    // The provider string this channel serves.
    const std::string& Mode() const { return mode_; }

    // A channel overrides what its store does; the base does nothing (its callbacks never come).
    virtual void Init(InitCallBack /*callBack*/, const Host::Any& /*extension*/) {}
    // Store details of the given product ids.
    virtual void ProductList(const std::vector<std::string>& /*products*/, GetProductListCallBack /*callBack*/,
                             const Host::Any& /*extension*/) {}
    // Store details for a pay-service product list. The base asks the product-id form with the
    // list's in-app ids and answers the objects of its JSON array.
    virtual void ProductList(std::shared_ptr<VynProductList> vynProductList, OnSkuDetailsQueryResponse callBack,
                             const Host::Any& extension);
    // Starts the store purchase of an order.
    virtual void Buy(const BuyItemInfo& /*info*/, const std::string& /*orderID*/, BuyItemCallBack /*callBack*/,
                     const Host::Any& /*extension*/) {}
    // Consumes or acknowledges a purchase the pay service verified.
    virtual void ConsumeProduct(const std::string& /*productID*/, const std::string& /*vynOrderID*/,
                                const Host::Any& /*extensions*/) {}
    // The pay service verified the order.
    virtual void VerifySuccess(const std::string& /*productID*/, const std::string& /*vynOrderID*/,
                               const Host::Any& /*extensions*/) {}
    // The "payload" of a purchase's verify request.
    virtual std::string CreatePayload(const BuyItemInfo& /*info*/, const std::string& /*jsonParam*/) { return {}; }
    virtual std::string GetExtraParams() { return {}; }
    virtual std::string GetCurrentProvider() { return {}; }

    // The running host's channels by provider string (an empty map nobody keeps without a host).
    static std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>>& Proxies();
    // Adds the channel under its Mode; a provider registered already keeps its first channel (the
    // second is refused with an error line and false), as does a null channel.
    static bool Register(std::shared_ptr<SDKPayV3Proxy> p);
    // The channel registered under the mode; null for none or an unknown mode.
    static std::shared_ptr<SDKPayV3Proxy> P(const std::optional<std::string>& mode);

private:
    std::string mode_;
};

// Hooks a channel may implement besides the base: each sees the parameters of its request just
// before it goes and may add, change or remove entries.
class IBeforeGetBuyList {
public:
    virtual ~IBeforeGetBuyList() = default;
    virtual void BeforeGetBuyList(SDKCore::ParamMap& paramsDict) = 0;
};
class IBeforeCreateOrder {
public:
    virtual ~IBeforeCreateOrder() = default;
    virtual void BeforeCreateOrder(SDKCore::ParamMap& paramsDict) = 0;
};
class IBeforeVerifyOrder {
public:
    virtual ~IBeforeVerifyOrder() = default;
    virtual void BeforeVerifyOrder(const std::string& routePath, SDKCore::ParamMap& paramsDict) = 0;
};
class IBeforeQueryNotVerifyOrder {
public:
    virtual ~IBeforeQueryNotVerifyOrder() = default;
    virtual void BeforeQueryNotVerifyOrder(SDKCore::ParamMap& paramsDict) = 0;
};

}  // namespace Vyn
