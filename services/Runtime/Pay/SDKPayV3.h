// Vyn::SDKPayV3: the app's one door to payment. It initialises the store channel registered under
// a provider string, sends the pay service's requests with the character token, keeps the pending
// orders and the completed store payments in files that survive a crash, and has each store
// receipt verified with retries. Main thread; channel answers may come on any thread and reach the
// app through the main-thread queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "host/routine/Task.h"
#include "services/Runtime/Channel/BuyItemInfo.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Channel/VynProductList.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"
#include "services/Runtime/Pay/PayConfig.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

class SDKPayV3 {
public:
    // Result of Init and of the pending-order check.
    using GeneralCallback = std::function<void(SDKPayV3ErrorCode code, const std::string& message, Host::Any data)>;
    // The products a store's billing answer lists: its JSON list, none when it sent no list.
    using GetProductListCallBack = std::function<void(SDKPayV3ErrorCode code, const std::string& message,
                                                      std::optional<std::vector<nlohmann::json>> buyList)>;
    using BuyItemCallBack = GeneralCallback;
    // One pay-service request: the transport's success flag, its message and the reply body.
    using SDKPayV3CallBack =
        std::function<void(bool success, const std::string& message, const std::optional<std::string>& data)>;
    using RespondsToLog = std::function<void(const std::string& message)>;
    // The parameters and extra headers of a pay-service request, in their order.
    using Params = SDKCore::ParamMap;

    // The states a payment-state report gives.
    enum class SDKPayLogStatus : int { PayFailed = 0, PaySuccess = 1, PayCancel = 2 };

    static constexpr std::int32_t VERIFY_ORDER_RETRY_MAX = 10;
    static constexpr const char* ORDER_CANCEL = "ORDER_CANCEL";
    static constexpr const char* ORDER_TIME = "ORDER_TIME";
    // The service of every request Get and Post send.
    static constexpr Names::ServerName ServerName = Names::ServerName::Pay;

    // ---- the shared instance: what the last Init was given ----

    // The running host's instance, made on first use (a fresh one nobody keeps without a host).
    static SDKPayV3& SharedManager();
    const std::string& ClientID() const { return clientID_; }
    void SetClientID(std::string id) { clientID_ = std::move(id); }
    const std::string& CharacterID() const { return characterID_; }
    void SetCharacterID(std::string id) { characterID_ = std::move(id); }
    // A log hook the app may set; the facade never calls it.
    RespondsToLog LogDelegate;

    // ---- initialisation ----

    // Initialises the channel registered under the provider; the extension goes to it unchanged.
    // An unknown provider, and a second call for one provider within 300 ms, answer at once on
    // the caller's thread; the channel's own answer reaches the callback at a main-thread pump.
    static void Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                     GeneralCallback callback, const Host::Any& extension = {});
    // The same after storing a copy of the configuration as the one in force (none clears it).
    static void Init(const std::string& clientID, const std::string& provider, const std::string& characterID,
                     GeneralCallback callback, const PayConfig* payConfig, const Host::Any& extension = {});
    // The configuration in force, none until one is given.
    static std::shared_ptr<const PayConfig> CurrentPayConfig();
    // The provider that replaces "ios" on iOS builds: here the argument unchanged.
    static std::string GetIosProviderConfig(const std::string& def) { return def; }
    static void Log(const std::string& /*message*/) {}

    // ---- pay-service requests, with the character token (refused at once without one) ----

    static void Get(const std::string& path, std::shared_ptr<Params> params, SDKPayV3CallBack callBack);
    static void Post(const std::string& path, std::shared_ptr<Params> params, SDKPayV3CallBack callBack,
                     std::shared_ptr<Params> headers = nullptr);
    // GET "/info" and "/status" without parameters; the reply goes to the caller unread.
    static void GetServerInfo(SDKPayV3CallBack callBack);
    static void GetServerStatus(SDKPayV3CallBack callBack);
    // POST "/order/payment/state/upload"; the reply is dropped.
    static void RequestLog(std::shared_ptr<Params> params);
    // "Posted <what>." and the parameters as JSON, the pay and character tokens masked.
    static void LogPosted(const std::string& what, const Params& params);

    // ---- the country code (SDKPayV3Country.cpp) ----

    // The player's country: the device locale's when it has one, else the authentication
    // service's answer for the public address. Stored as GlobalUtil's ExtraCountryCode (none as
    // ""). Fails with what failed on the way (a public address that is no IP literal among them).
    static Host::Task<std::optional<std::string>> GetCountryCodeViaIP();
    // The lookup address: the Auth service's base + "/ipinfo?client_id=...&ip=...", both values
    // percent-encoded.
    static Host::Task<std::string> GetConfigUrl();
    // The "country_code" of a lookup reply: "" for anything but a non-empty JSON object without
    // "error_code"; none when the member is no text.
    static std::optional<std::string> DealWithResult(const std::string& jsonString);

    // ---- the purchase (SDKPayV3Purchase.cpp) ----

    // Buys one product: the pending-order check, the order on the pay service, its pending entry,
    // then the store channel's purchase with the create reply's body as extension. The result
    // reaches `callBack` once (a null record answers IAS_ERROR_MISSING_PARAMETER at once).
    static void BuyItem(std::shared_ptr<BuyItemInfo> info, BuyItemCallBack callBack,
                        const std::string& productGroupName = {}, const std::string& extension = {});
    // Cancels on the pay service the last open pending order, else drops expired entries. One
    // check at a time: a second one, while the first waits, answers IAS_ERROR_UNKNOWN_ERROR.
    static void CheckLocalOrderList(GeneralCallback callback);
    // Whether a pending-order check runs.
    static bool _checkLockFlag();
    // The create-order reply `data`: an order id of two characters or more goes to the pending
    // file and to the channel; none reports the server's "error_msg".
    static void HandleBuyItem(const std::optional<std::string>& data, std::shared_ptr<BuyItemInfo> info,
                              BuyItemCallBack callBack, const std::string& extension = {});
    // POST "/cancel/clientorder".
    static void CancelOrder(const std::string& OrderID, SDKPayV3CallBack CallBack, const std::string& Reason);
    // Cancels the order on the pay service and, on success, marks its pending entry cancelled.
    static void HandleCancelOrder(const std::string& orderID, const std::string& reason,
                                  SDKPayV3Proxy::CancelOrderCallBack callBack = nullptr);
    // GET "/unpaid/clientorder", after the hook of the provider's channel.
    static void QueryNotVerifyOrder(const std::string& ClientID, const std::string& AccountID,
                                    const std::string& ServerID, const std::string& Provider,
                                    SDKPayV3CallBack CallBack);
    // POST "/clientorder/create" with the purchase's sixteen parameters; the reply goes to
    // `CallBack`. Waits only for an aggregate order's country lookup; a failure on the way ends
    // the task with it and `CallBack` is not called.
    static Host::Task<void> CreateOrder(std::string ClientID, std::string AccountID, std::string ServerID,
                                        std::string Provider, std::string PayToken, std::string ProductID,
                                        std::string Quantity, std::string ShopProductKey, SDKPayV3CallBack CallBack,
                                        std::string CPProduct, std::string CharacterID, std::string ExtensionInfo,
                                        std::string env, std::string UrlScheme, std::string CountryCode,
                                        std::string productGroupName, std::string h5ReturnUrl);
    // The "channel_ext_info" of a provider: {"bundle_id"} for "catappult", the return address,
    // country and account for "aggregate", "" for others. Fails for an aggregate order without
    // any return address.
    static Host::Task<std::string> CreateChannelExtInfo(std::string provider, std::string urlScheme,
                                                        std::string countryCode, std::string h5ReturnUrl);

    // ---- product lists (SDKPayV3ProductList.cpp) ----

    // A product list as the app gets it: catalogue entries with the store's price fields; none
    // on failure.
    using ProductEntries = SDKPayV3Proxy::ProductEntries;
    using ProductListCallBack = SDKPayV3Proxy::OnSkuDetailsQueryResponse;
    using OnSkuDetailsQueryResponse = SDKPayV3Proxy::OnSkuDetailsQueryResponse;

    // GET "/buylist", after the hook of the provider's channel.
    static void GetBuyList(const std::string& ClientID, const std::string& Provider, SDKPayV3CallBack CallBack,
                           const std::string& UserID, const std::string& productGroupName,
                           const std::string& countryCode);
    // The catalogue's products with the store's prices, the store asked by product id. Refusals
    // and catalogue failures answer on the main thread; the answer after the store step comes on
    // the thread the channel answers on.
    static void GetProductList(const std::string& provider, ProductListCallBack callBack,
                               const std::string& productGroupName = {}, const Host::Any& extension = {},
                               const std::string& countryCode = {});
    // The store step: the channel's prices of the ids written into their catalogue entries, in
    // the store's order. Nothing happens for a provider without a channel.
    static void Handle3rdGetProductList(const std::string& provider, const std::vector<std::string>& ids,
                                        std::shared_ptr<nlohmann::ordered_json> products, ProductListCallBack callback,
                                        const Host::Any& extension);
    // Chooses the road: "gplay" and "googleChannelPay" (also as the global channel's provider of
    // "android") the catalogue road, others the product-id road.
    static void GetAllProductList(const std::string& provider, ProductListCallBack callBack,
                                  const std::string& productGroupName = {}, const Host::Any& extension = {},
                                  const std::string& countryCode = {});
    // The catalogue road: the channel answers for the parsed catalogue; every answer at a
    // main-thread pump.
    static void GetProductsList(const std::string& provider, OnSkuDetailsQueryResponse callBack,
                                const std::string& productGroupName = {}, const Host::Any& extension = {},
                                const std::string& countryCode = {});
    // The catalogue road's store step; nothing happens without a list or a channel.
    static void Get3RdProductList(std::shared_ptr<VynProductList> list, const std::string& provider,
                                  OnSkuDetailsQueryResponse callBack, const Host::Any& extension);
    // The catalogue entry of the store entry's "product_id" with the store's price fields written
    // into it (null where the store has none); none when either is missing or unknown.
    static std::optional<nlohmann::ordered_json> InflateProductInfo(std::optional<nlohmann::ordered_json>* products,
                                                                    const nlohmann::ordered_json& storeEntry);
    // Completes an entry whose "formatted_price", "price" and "currency" are all blank from the
    // catalogue's entry of its "product_id"; false when it is not completed.
    static bool TryInflateProductPrice(nlohmann::ordered_json& entry, const VynProductList& list);

    // ---- order verification (SDKPayV3Verify.cpp) ----

    // Verifies a store payment: `data` is the channel's verification JSON ("order_id",
    // "product_id", "iap_data", "signature" and the channel's own keys). Each call starts a chain,
    // retried on transport failures and on "5004" after VerifyRetryDelay (real time) until the one
    // process-wide counter, which each new chain resets, reaches VERIFY_ORDER_RETRY_MAX; `headers`
    // go with the first request only. `callback` (may be null) gets 2000, 2001, 2008 or 2009 once
    // at the end of the chain.
    static void HandleVerifyOrder(const std::string& data, const std::string& provider,
                                  OnVynFinish<std::optional<std::string>> callback,
                                  std::shared_ptr<Params> headers = nullptr);
    // POST "/order/honour/ext", after the hook of the provider's channel.
    static void VerifyOrder(const std::string& ClientID, const std::string& Provider, const std::string& PayToken,
                            const std::string& ProductID, const std::string& Quantity, const std::string& Payload,
                            const std::string& CPProduct, SDKPayV3CallBack CallBack, const std::string& ExtensionInfo,
                            std::shared_ptr<Params> headers = nullptr);
    // POST "/order/honour/ext/without/paytoken", after the hook of the provider's channel.
    static void HonourExtWithOrderId(const std::string& provider, const std::string& orderId,
                                     const std::string& iapInfo, SDKPayV3CallBack callBack,
                                     std::shared_ptr<Params> headers = nullptr);
    // "iap_data=" + the JSON's "iap_data" + "&signature=" + its "signature", unencoded; "" for none.
    static std::string CreateIapInfo(const std::optional<std::string>& JsonParam);
    // POST "/order/exception/upload".
    static void ExceptionUpload(const std::string& Provider, const std::string& ExceptionPayload,
                                SDKPayV3CallBack CallBack = nullptr);
    // Verifies again every record of a completed-payment file, one chain each, in file order.
    static void QueryCacheCompletePaymentAndVerifyOrder(const std::string& localOrderFilePath,
                                                        const std::string& provider);
    // The process-wide retry counter (0 before any verification).
    static std::int32_t _mVerifyOrderRetryCount();
    // The wait before a chain's `retry`-th retry (from 1): 1 s doubling up to kVerifyRetryMaxSeconds,
    // less a fifth of it times `unit` (the jitter, 0 to 1).
    static constexpr double kVerifyRetryMaxSeconds = 60.0;
    static float VerifyRetryDelay(std::int32_t retry, double unit);
    // Whether a chain of the order waits for a retry or sends one: a new verification of it (the
    // heartbeat's) is not started meanwhile.
    static bool IsVerifyRetrying(const std::string& orderID);

    // ---- payment-state logs (SDKPayV3Verify.cpp); nothing escapes them ----

    // The store purchase's outcome to the pay service: "ios" reads `thirdData` as a JSON text,
    // "huaweihms" too, "gplay" as the purchases (a vector of PaymentRecord); others send nothing.
    static void SendPayLog(SDKPayV3ErrorCode code, const std::optional<std::string>& platform,
                           const std::string& orderId, const Host::Any& thirdData);
    // The collector's event of a paid order (code 0 only).
    static void UploadPaySuccessLog(SDKPayV3ErrorCode error, const std::optional<std::string>& platform,
                                    const std::optional<std::string>& platformOrderID,
                                    const std::optional<std::string>& thirdOrderID,
                                    const std::optional<std::string>& callbackTime);
    static SDKPayLogStatus LogStatusOf(SDKPayV3ErrorCode code);

    // ---- the pending-order file (SDKPayV3Files.cpp) ----
    // One JSON object from order id to entry, entries in the order first written. Every write goes
    // to a temporary file renamed into place; a file that cannot be read is never written over.
    // The pay token stays in the file (verifying again needs it) and is masked in every log line.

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
    // Sets the purchase's open entry (PendingOrderEntry) under the order and saves; false, with a
    // log line, when the file cannot be read, is full, or the save fails.
    static bool PutPendingOrder(const std::string& orderID, const BuyItemInfo& info);
    // Sets the record's fields as the order's entry and saves; false, with a log line, for no
    // record, a blank order id or a blank pay token (in that order), a full file or a failed save.
    static bool AddOrder(const std::optional<std::string>& orderID, const BuyItemInfo* info);
    // Marks the order cancelled ("ORDER_CANCEL" "1") and saves; nothing when the file lacks it.
    static bool DeleteOrder(const std::string& orderID);
    // Drops entries more than `days` days old and saves when one went. Entries without a numeric
    // time are kept.
    static void RemoveExpiredOrder(OrderDict* dict, int days);

    // ---- the completed-payment files (GlobalUtil's four paths) ----
    // One list of records each, at most one per "order_id", in the binary object-graph form. A file
    // that does not read is kept beside as "<name>.bad" before a new list is written over it.

    static bool SaveCompletePayment(const std::string& path, const PaymentRecord& record);
    static bool DeleteCompletePayment(const std::string& path, const PaymentRecord& record);
    // Writes the list (nothing for none); false, with a warning, when it fails.
    static bool SerializeObject(const std::string& localOrderFilePath, const std::vector<PaymentRecord>* data);
    // The file's list; none for no file, a graph of another type, or (with a warning) one that
    // does not read.
    static std::optional<std::vector<PaymentRecord>> DeserializeObject(const std::string& localOrderFilePath);

private:
    std::string clientID_;
    std::string characterID_;
};
HOST_ENUM_NAMES(SDKPayV3::SDKPayLogStatus, PayFailed, PaySuccess, PayCancel);

}  // namespace Vyn
