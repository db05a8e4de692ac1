// Vyn::SDKPayGplayProxy: the store channel of Google Play billing ("gplay"), reached through the
// services client's Android billing class. It connects lazily on the first product query or
// purchase, reconnects after the service drops, keeps every finished purchase in its own
// completed-payment file until the pay service has verified it (a heartbeat verifies what is left
// every 15 s) and consumes or acknowledges it with the store. One channel per running host. The
// operations run on the main thread; the store answers on the Android thread, where the listeners
// read them and queue their work to the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/routine/Task.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Channel/VynProductList.h"
#include "services/Runtime/Pay/AndroidArrayList.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"
#include "services/Runtime/Pay/GoogleBillingClient.h"
#include "services/Runtime/Pay/GooglePay.h"

namespace Vyn {

// The store's response codes.
struct BillingResponseCode {
    static constexpr int SERVICE_TIMEOUT = -3;
    static constexpr int FEATURE_NOT_SUPPORTED = -2;
    static constexpr int SERVICE_DISCONNECTED = -1;
    static constexpr int OK = 0;
    static constexpr int USER_CANCELED = 1;
    static constexpr int SERVICE_UNAVAILABLE = 2;
    static constexpr int BILLING_UNAVAILABLE = 3;
    static constexpr int ITEM_UNAVAILABLE = 4;
    static constexpr int DEVELOPER_ERROR = 5;
    static constexpr int ERROR = 6;
    static constexpr int ITEM_ALREADY_OWNED = 7;
    static constexpr int ITEM_NOT_OWNED = 8;
};

class SDKPayGplayProxy : public SDKPayV3Proxy, public std::enable_shared_from_this<SDKPayGplayProxy> {
public:
    static constexpr const char* timerId = "TimerId_Gpay_HeartBeat";
    static constexpr int heartBeatInterval = 15;             // seconds
    static constexpr int DELAY_NATIVE_BUY_ITEM_TIME = 1500;  // milliseconds
    static constexpr const char* VYN_PAY_ORDER = "VYN_PAY_ORDER";

    // An all-products query waiting for the connection.
    struct ProductListRequest {
        std::shared_ptr<::Vyn::VynProductList> VynProductList;
        OnSkuDetailsQueryResponse ProductListCallBack;
        Host::Any Extension;
        // Calls the callback (when set) with the code, the message and no list.
        void NotifyProductListFinish(SDKPayV3ErrorCode code, const std::string& message, const std::string& data) const;
    };

    explicit SDKPayGplayProxy(std::string mode);
    ~SDKPayGplayProxy() override;

    // Makes and registers the channel once per running host.
    static void BootstrapInit();
    // The running host's channel; null before BootstrapInit.
    static std::shared_ptr<SDKPayGplayProxy> Instance();

    // ---- the channel's operations (main thread) ----

    // Hands the Android side the purchase-update listener (-1 when it refuses, answered at once on
    // the caller's thread) and follows the app's foreground and background. Does not connect.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // The store's one-time products of the ids; the data is a JSON array text of their prices.
    void ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                     const Host::Any& extension) override;
    // Every product of the catalogue with the store's prices (subscriptions, then in-app).
    void ProductList(std::shared_ptr<VynProductList> vynProductList, OnSkuDetailsQueryResponse callBack,
                     const Host::Any& extension) override;
    // Starts the store purchase of an order; its result, and those of owned purchases found later,
    // reach the latest Buy's callback.
    void Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
             const Host::Any& extension) override;
    // After verification: consumes or acknowledges again and removes the record of the order.
    void ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                        const Host::Any& extensions) override;
    // The Base64 verification payload of a record's JSON text; "" for a blank text.
    std::string CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) override;
    // The payload of the Google purchases, this channel's and the global channel's: the Base64 of
    // "client_order_id=...&for_user=...&server_id=...&product_id=...&env=&iap_data=...&signature=..."
    // with the JSON's values unencoded; "" for a blank text.
    static std::string GooglePayload(const std::string& jsonParam);

    // ---- connection and heartbeat ----

    std::shared_ptr<GooglePay> GetGooglePay();
    Platform::Android::JavaObject EngrelActivity();
    Platform::Android::ProxyRef mBillingClientStateListener();
    Platform::Android::ProxyRef mPurchasesUpdatedListener();
    Platform::Android::ProxyRef mConsumeResponseListener();
    Platform::Android::ProxyRef mAcknowledgePurchaseResponseListener();
    void startSetup();
    void StartServiceConnection();
    void EndConnection();
    bool IsProductListFeatureSupported();
    // Code -1, or a debug message that names the disconnection.
    static bool IsServiceDisconnected(int code, const std::string& message);
    void InitHeartBeat();
    void HeartBeatCallback();
    void OnForegroundChanged();
    void OnBackgroundChanged();

    // The store's setup answers (Android thread).
    void onBillingSetupFinished(const Platform::Android::JavaObject& billingResult);
    void onBillingServiceDisconnected();

    // ---- completed purchases ----

    // The store's purchases (a java.util.ArrayList) become records: stored, consumed or
    // acknowledged, then verified. Main thread.
    void HandlePayResultSuccess(const Platform::Android::JavaObject& purchases, const std::string& callFrom);
    // Verifies the records; those that can never be verified leave the file.
    void GplayVerifyOrder(const std::vector<PaymentRecord>& records, const std::string& callFrom);
    bool SaveCompletePayment(const PaymentRecord& record);
    void DeleteCompletePayment(const PaymentRecord& record);
    // The file's records; none for no file or one that does not read (kept as "<name>.bad" at
    // the next store).
    std::optional<std::vector<PaymentRecord>> DeserializeObject();
    void SerializeObject(const std::vector<PaymentRecord>* graph);
    void NativeConsumePurchase(const std::optional<std::string>& goods_type, const std::string& isAcknowledged,
                               const std::string& purchaseState, const std::string& purchaseToken);
    void consumePurchase(const std::string& purchaseToken);
    void acknowledgedPurchase(const std::string& purchaseToken);
    // The record of one store purchase (a null one gives empty values); `withGoodsType` adds the
    // goods type from the last all-products query.
    PaymentRecord PurchaseRecord(const Platform::Android::JavaObject& purchase, std::int32_t index, std::int32_t count,
                                 const char* caller, bool withGoodsType);

    // ---- product queries and purchases ----

    void NativeGetProductList(const std::optional<std::vector<std::string>>& productList, bool isSdkInternalInvoke);
    void NativeBuyItem(const BuyItemInfo& info, const std::string& orderID, bool isSdkInternalInvoke);
    // Waits DELAY_NATIVE_BUY_ITEM_TIME, then launches on the running host's channel.
    static Host::Task<void> DelayNativeBuyItem(BuyItemInfo info, std::string orderID, bool isSdkInternalInvoke);
    void QueryPurchaseAsync();
    std::vector<PaymentRecord> GetSuccessOrderInfo(const Platform::Android::JavaObject& purchases);
    // Cancels on the pay service the order of the flow launched last (the activity preference).
    void HandlePayResultFailure(const std::string& reason);

    // The store's answers (Android thread).
    void onPurchasesUpdated(const Platform::Android::JavaObject& billingResult,
                            const Platform::Android::JavaObject& purchases);
    void onQueryPurchasesResponse(const std::string& productType, const Platform::Android::JavaObject& billingResult,
                                  const Platform::Android::JavaObject& purchaseList);
    void onProductDetailsResponse(const Platform::Android::JavaObject& billingResult,
                                  const Platform::Android::JavaObject& productDetailsList);

    // State tests read.
    bool BillingClientReady() const { return _billingClientReady; }

private:
    using Json = nlohmann::ordered_json;

    // The object argument of a listener call; null when absent.
    static Platform::Android::JavaObject ObjectArg(const std::vector<Platform::Android::Value>& args,
                                                   std::size_t index);
    // A main-thread step that reaches the channel only while it lives.
    void Post(std::function<void(SDKPayGplayProxy&)> step);
    void AnswerProductList(SDKPayV3ErrorCode code, const std::string& message, const Host::Any& data);
    void AnswerBuyItem(SDKPayV3ErrorCode code, const std::string& message, const Host::Any& data);
    // The setup continuation (main thread).
    void OnSetupSucceeded();
    void HeartBeatVerify();
    Platform::Android::JavaObject Preferences();
    void SetPayOrderPreference(const std::string& text);
    // A failed flow: its order cancelled, and owned purchases queried after a closed dialog.
    void FailFlow(const std::string& debugMessage, bool dialogClosed);

    // What the operations and the store's answers share, under `_mutex`.
    mutable std::mutex _mutex;
    GetProductListCallBack _getProductListCallback;
    std::optional<std::vector<std::string>> _productListCache;
    BuyItemCallBack _buyItemCallback;
    std::optional<BuyItemInfo> _buyItemInfoCache;
    std::optional<std::string> _orderIdCache;
    std::optional<ProductListRequest> _productListRequest;
    SDKPayV3Proxy::ProductEntries _globalProductList;
    Platform::Android::JavaObject mProductDetailsList;
    std::shared_ptr<GooglePay> _googlePay;
    Platform::Android::JavaObject _engrel_activity;
    Platform::Android::ProxyRef _billing_client_state_listener, _purchases_updated_listener, _consume_response_listener,
        _acknowledgePurchaseResponseListener;

    std::atomic<bool> isSdkInternalInvokeGetProductList{false};
    std::atomic<bool> isGetProductListSetup{false};
    std::atomic<bool> isBuyItemSetup{false};
    std::atomic<bool> isSdkInternalInvokeBuyItem{false};
    std::atomic<bool> _billingClientReady{false};
    std::atomic<bool> _isBuyItemRetry{false};
    std::atomic<bool> _isEnterForegroundOnPurchaseUpdated{false};

    GoogleBillingClient _googleBillingClient;
};

}  // namespace Vyn
