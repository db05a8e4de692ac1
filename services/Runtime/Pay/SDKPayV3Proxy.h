// Vyn::SDKPayV3Proxy: the pay channels of the payment service, registered by provider name, and
// the records and answer shapes the channel bridges hand them. So far the least the global
// channel's routing needs: the registry, the operations of a channel and its result codes.
// Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"

namespace Vyn {

// The payment service's result codes (IAS_SUCCESS means success to it).
enum class SDKPayV3ErrorCode : int {
    IAS_ERROR_UNKNOWN_ERROR = -1,
    IAS_SUCCESS = 0,
    IAS_ERROR_JSON_ERROR = 6,
    PAY_CP_CHANNEL_NOT_EXIST = 11,
};
HOST_ENUM_NAMES(SDKPayV3ErrorCode, IAS_ERROR_UNKNOWN_ERROR, IAS_SUCCESS, IAS_ERROR_JSON_ERROR, PAY_CP_CHANNEL_NOT_EXIST);

// A purchase as the pay channels get it.
struct BuyItemInfo {
    std::string ProductID{};
    std::string ProductName{};
    std::string Price{};
    int Quantity = 1;
};

// A product as a store's billing answer describes it: its id and the answer's JSON as it came.
struct ProductDetail {
    std::string ProductId;
    std::string Json;
};

class SDKPayV3Proxy {
public:
    using InitCallBack = std::function<void(SDKPayV3ErrorCode code, const std::string& message, Host::Any data)>;
    using GetProductListCallBack = InitCallBack;
    using BuyItemCallBack = InitCallBack;

    virtual ~SDKPayV3Proxy() = default;
    virtual void Init(InitCallBack callBack, const Host::Any& extension) = 0;
    virtual void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                             const Host::Any& extension) = 0;
    virtual void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
                     const Host::Any& extension) = 0;
    virtual void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                                const Host::Any& extensions) = 0;
    virtual void VerifySuccess(const std::string& productID, const std::string& vynOrderID,
                               const Host::Any& extensions) = 0;
    virtual std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) = 0;

    // The running host's channels by provider name (each channel registers itself).
    static std::unordered_map<std::string, std::shared_ptr<SDKPayV3Proxy>>& Proxies();
};

struct SDKPayV3 {
    // The products a store's billing answer lists.
    using GetProductListCallBack =
        std::function<void(SDKPayV3ErrorCode code, const std::string& message, std::vector<ProductDetail> buyList)>;
};

}  // namespace Vyn
