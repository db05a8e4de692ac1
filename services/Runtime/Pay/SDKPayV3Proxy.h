// Vyn::SDKPayV3Proxy: the pay channels of the payment service, registered by provider name, and
// the records and answer shapes the channel bridges hand them. So far the least the global
// channel's routing needs: the registry, the operations of a channel and its result codes; and the
// facade's pending-order and completed-payment files.
// Main thread.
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
#include "services/Runtime/Pay/BuyItemInfo.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"

namespace Vyn {

// The payment service's result codes (IAS_SUCCESS means success to it).
enum class SDKPayV3ErrorCode : int {
    IAS_ERROR_UNKNOWN_ERROR = -1,
    IAS_SUCCESS = 0,
    IAS_ERROR_JSON_ERROR = 6,
    PAY_CP_CHANNEL_NOT_EXIST = 11,
};
HOST_ENUM_NAMES(SDKPayV3ErrorCode, IAS_ERROR_UNKNOWN_ERROR, IAS_SUCCESS, IAS_ERROR_JSON_ERROR, PAY_CP_CHANNEL_NOT_EXIST);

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

    // The pending-order file (SDKPayV3Files.cpp): one JSON object from order id to entry, entries in
    // the order first written. Every write goes to a temporary file renamed into place; a file that
    // cannot be read is never written over. The pay token stays in the file (verifying again needs
    // it) and is masked in every log line.
    static constexpr const char* ORDER_CANCEL = "ORDER_CANCEL";
    static constexpr const char* ORDER_TIME = "ORDER_TIME";
    using OrderDict = nlohmann::ordered_json;

    // The file's text, "{}" when there is none (or it cannot be read, with a warning).
    static std::string GetOrderListJson();
    // Writes the text as the whole file; nothing for no text. False, with a warning, when it fails.
    static bool SaveOrderListJson(const std::optional<std::string>& text);
    // The file as an object; an empty one for no file, a text that is not a JSON object, or a file
    // that cannot be read.
    static OrderDict GetOrderDict();
    // A pending-order text as GetOrderDict reads it: an empty object for anything but a JSON object.
    static OrderDict ParseOrderDict(const std::string& text);
    // Logs and saves the dictionary (the empty text for none).
    static bool SaveOrderDict(const OrderDict* dict);
    // The entry of the order, none when there is no such object entry.
    static std::optional<OrderDict> GetOrderInfoFromList(const std::optional<std::string>& orderID);
    // The entry the purchase flow writes for a new order: the record's fields, open, written now.
    static OrderDict PendingOrderEntry(const BuyItemInfo& info);
    // Sets the record's fields as the order's entry and saves; false, with a log line, for no
    // record, a blank order id or a blank pay token (in that order), a full file or a failed save.
    static bool AddOrder(const std::optional<std::string>& orderID, const BuyItemInfo* info);
    // Marks the order cancelled ("ORDER_CANCEL" "1") and saves; nothing when the file lacks it.
    static bool DeleteOrder(const std::string& orderID);
    // Drops entries more than `days` days old and saves when one went. Entries without a numeric
    // time are kept.
    static void RemoveExpiredOrder(OrderDict* dict, int days);

    // The completed-payment files (GlobalUtil's four paths): one list of records each, at most
    // one per "order_id", in the binary object-graph form. A file that does not read is kept beside
    // as "<name>.bad" before a new list is written over it.
    static bool SaveCompletePayment(const std::string& path, const PaymentRecord& record);
    static bool DeleteCompletePayment(const std::string& path, const PaymentRecord& record);
    // Writes the list (nothing for none); false, with a warning, when it fails.
    static bool SerializeObject(const std::string& localOrderFilePath, const std::vector<PaymentRecord>* data);
    // The file's list; none for no file, a graph of another type, or (with a warning) one that
    // does not read.
    static std::optional<std::vector<PaymentRecord>> DeserializeObject(const std::string& localOrderFilePath);
};

}  // namespace Vyn
