// The Google Play channel's product queries, purchases and their results: the product-id and
// all-products queries, the billing flow launched with the order's ids, the purchase updates, the
// owned purchases and the cancellation of a failed flow's order.
#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/routine/TaskWaits.h"
#include "services/Runtime/Pay/SDKPayGplayProxy.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

using Platform::Android::FromValue;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;
using Code = SDKPayV3ErrorCode;
using Json = nlohmann::ordered_json;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

Json TextOf(const JavaObject& object, const char* method) {
    const auto text = object.Call<std::optional<std::string>>(method);
    return text ? Json(*text) : Json();
}

std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The store's code and debug message.
std::pair<std::int32_t, std::string> Read(const JavaObject& billingResult) {
    return {billingResult.Call<std::int32_t>("getResponseCode"), billingResult.Call<std::string>("getDebugMessage")};
}

constexpr const char* kInProgress = "current api request is in progress";

}  // namespace

// ---- product-id queries ----

void SDKPayGplayProxy::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                                   const Host::Any& /*extension*/) {
    Log("VYN=>GPay ProductList");
    {
        std::lock_guard lock(_mutex);
        _productListRequest.reset();
        _getProductListCallback = callBack;
        _productListCache = products;
    }
    if (products.empty()) {
        // The store is asked nothing for no ids; the caller still gets its one answer.
        Post([callBack](SDKPayGplayProxy&) {
            if (callBack) callBack(Code::IAS_SUCCESS, "Get Google product list success", std::string("[]"));
        });
        Log("VYN<=GPay ProductList");
        return;
    }
    if (_billingClientReady) {
        Log("VYN=>GPay ProductList...NativeGetProductList");
        isGetProductListSetup = false;
        NativeGetProductList(products, false);
    } else {
        Log("VYN=>GPay ProductList...startSetup");
        isGetProductListSetup = true;
        startSetup();
    }
    Log("VYN<=GPay ProductList");
}

void SDKPayGplayProxy::NativeGetProductList(const std::optional<std::vector<std::string>>& productList,
                                            bool isSdkInternalInvoke) {
    Log("VYN=>GPay NativeGetProductList.");
    if (Utils::CommonUtil::IsApiInvokedTooQuick("GP_NativeGetProductList", 300)) {
        Post([](SDKPayGplayProxy& self) { self.AnswerProductList(Code::IAS_IN_PROGRESS, kInProgress, std::string()); });
        return;
    }
    try {
        isSdkInternalInvokeGetProductList = isSdkInternalInvoke;
        const auto pay = GetGooglePay();
        if (!pay) throw std::runtime_error("no billing class");
        auto listener = std::make_shared<JavaProxy>("com.android.billingclient.api.ProductDetailsResponseListener");
        listener->On("onProductDetailsResponse", [weak = weak_from_this()](const std::vector<Value>& args) -> Value {
            if (const auto self = weak.lock()) self->onProductDetailsResponse(ObjectArg(args, 0), ObjectArg(args, 1));
            return {};
        });
        pay->QueryProductDetailsAsync(productList.value_or(std::vector<std::string>{}), GooglePay::ProductTypeInApp,
                                      listener);
    } catch (const std::exception& e) {
        const std::string text = e.what();
        Log("VYN<=GPay NativeGetProductList ex:" + text);
        Post([text](SDKPayGplayProxy& self) {
            self.AnswerProductList(Code::IAS_ERROR_UNKNOWN_ERROR, "Get Google product list error : " + text,
                                   std::string());
        });
    }
}

void SDKPayGplayProxy::onProductDetailsResponse(const JavaObject& billingResult, const JavaObject& productDetailsList) {
    const auto answer = [this](Code code, std::string message) {
        Post([code, message = std::move(message)](SDKPayGplayProxy& self) {
            self.AnswerProductList(code, message, std::string());
        });
    };
    try {
        const auto [code, debugMessage] = Read(billingResult);
        const auto fill = [code = code, &debugMessage = debugMessage](const char* format) {
            return Host::Format(format, code, debugMessage);
        };
        Log(fill("VYN=>GPay onProductDetailsResponse, Google responseCode:{0}, debugMessage:{1}"));
        if (code == BillingResponseCode::OK) {
            const auto n = productDetailsList.Call<std::int32_t>("size");
            Log("VYN=>GPay onSkuDetailsResponse success size:" + std::to_string(n));
            Json result = Json::array();
            for (std::int32_t i = 0; i < n; ++i) {
                const auto product = productDetailsList.Call<JavaObject>("get", i);
                const auto offer = product.Call<JavaObject>("getOneTimePurchaseOfferDetails");
                const Json price = offer ? TextOf(offer, "getFormattedPrice") : Json();
                Json entry = Json::object();
                entry["product_id"] = TextOf(product, "getProductId");
                entry["formatted_price"] = price;
                entry["price_country"] = offer ? TextOf(offer, "getPriceCurrencyCode") : Json();
                entry["discount_price"] = price;
                Log("VYN=>GPay onProductDetailsResponse success product_id:" + Text(entry["product_id"]) +
                    ",formatted_price:" + Text(price) + " ,introductoryPrice:" + Text(price));
                result.push_back(std::move(entry));
            }
            Utils::GlobalUtil::Slots()->sIsGetProductListDisconnectRetry.Set(false);
            {
                std::lock_guard lock(_mutex);
                mProductDetailsList = productDetailsList;
            }
            Post([text = result.dump(-1, ' ', false, Json::error_handler_t::replace)](SDKPayGplayProxy& self) {
                Log("VYN=>GPay onProductDetailsResponse success...invoke callback");
                self._billingClientReady = true;
                self.AnswerProductList(Code::IAS_SUCCESS, "Get Google product list success", text);
            });
        } else if (IsServiceDisconnected(code, debugMessage)) {
            _billingClientReady = false;
            auto slots = Utils::GlobalUtil::Slots();
            if (!isSdkInternalInvokeGetProductList) {
                // Asked again by the setup continuation once reconnected.
                slots->sIsGetProductListDisconnectRetry.Set(true);
                StartServiceConnection();
            } else {
                slots->sIsGetProductListDisconnectRetry.Set(false);
                answer(Code::IAS_ERROR_GOOGLE_SDK_ERROR,
                       fill("Retry Google product list still failed, Google responseCode:{0}, debugMessage:{1}"));
            }
        } else if (code == BillingResponseCode::USER_CANCELED) {
            answer(Code::IAS_ERROR_PAYMENT_IS_CANCEL,
                   fill("Get Google product list cancel, Google responseCode:{0}, debugMessage:{1}"));
        } else {
            answer(Code::IAS_ERROR_GOOGLE_SDK_ERROR,
                   fill("Get Google product list error, Google responseCode:{0}, debugMessage:{1}"));
        }
    } catch (const std::exception& e) {
        const std::string text = e.what();
        Post([text](SDKPayGplayProxy& self) {
            Log("VYN=>GPay onProductDetailsResponse ex:" + text);
            self.AnswerProductList(Code::IAS_ERROR_UNKNOWN_ERROR, "onProductDetailsResponse error : " + text,
                                   std::string());
        });
    }
}

// ---- all-products queries ----

void SDKPayGplayProxy::ProductList(std::shared_ptr<VynProductList> vynProductList, OnSkuDetailsQueryResponse callBack,
                                   const Host::Any& extension) {
    Log("VYN=>GPay get product list start.");
    {
        std::lock_guard lock(_mutex);
        _productListRequest.reset();
    }
    if (_billingClientReady) {
        Log("VYN=>GPay get product list...NativeGetProductList");
        isGetProductListSetup = false;
        try {
            auto collector = std::make_shared<AndroidArrayList>(0);
            auto continuation = [weak = weak_from_this(), collector, callBack](Code code, const std::string& message,
                                                                               ProductEntries productList) {
                if (const auto self = weak.lock()) {
                    std::lock_guard lock(self->_mutex);
                    if (code == Code::IAS_SUCCESS) self->mProductDetailsList = collector->GetNativeAndroidJavaObject();
                    self->_globalProductList = productList;
                }
                if (callBack) callBack(code, message, std::move(productList));
            };
            _googleBillingClient.QuerySkuDetailsAsync(std::move(vynProductList), std::move(continuation),
                                                      GetGooglePay(), collector);
        } catch (const std::exception& e) {
            if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, e.what(), std::nullopt);
        }
    } else {
        {
            std::lock_guard lock(_mutex);
            _productListRequest = ProductListRequest{std::move(vynProductList), callBack, extension};
        }
        Log("VYN=>GPay to start setup  for get productList.");
        isGetProductListSetup = true;
        startSetup();
    }
    Log("VYN=>GPay get productList finish.");
}

// ---- purchases ----

void SDKPayGplayProxy::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
                           const Host::Any& /*extension*/) {
    Log("VYN=>GPay Buy Info:" + info.ToString());
    if (!Utils::CommonUtil::isGooglePlayServicesAvailable(EngrelActivity())) {
        Post([callBack](SDKPayGplayProxy&) {
            if (callBack)
                callBack(Code::IAS_ERROR_GOOGLE_SDK_ERROR, Utils::GlobalUtil::sGoogleServiceNotAvailable,
                         std::string());
        });
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _buyItemInfoCache = info;
        _orderIdCache = orderID;
        _buyItemCallback = std::move(callBack);
    }
    if (_billingClientReady) {
        Log("VYN=>GPay Buy...NativeBuyItem");
        isBuyItemSetup = false;
        QueryPurchaseAsync();
        NativeBuyItem(info, orderID, false);
    } else {
        Log("VYN=>GPay Buy...startSetup");
        isBuyItemSetup = true;
        startSetup();
    }
    Log("VYN<=GPay Buy");
}

JavaObject SDKPayGplayProxy::Preferences() {
    return EngrelActivity().Call<JavaObject>("getPreferences", 0);
}

void SDKPayGplayProxy::SetPayOrderPreference(const std::string& text) {
    Preferences().Call<JavaObject>("edit").Call<JavaObject>("putString", VYN_PAY_ORDER, text).Call<bool>("commit");
}

void SDKPayGplayProxy::NativeBuyItem(const BuyItemInfo& info, const std::string& orderID, bool isSdkInternalInvoke) {
    Log("VYN=>GPay NativeBuyItem ,orderID:" + orderID);
    if (Utils::CommonUtil::IsApiInvokedTooQuick("GP_NativeBuyItem", 300)) {
        // Answered, so that the purchase flow is not left waiting.
        AnswerBuyItem(Code::IAS_IN_PROGRESS, kInProgress, std::string());
        return;
    }
    try {
        JavaObject details;
        {
            std::lock_guard lock(_mutex);
            details = mProductDetailsList;
        }
        if (!details) {
            AnswerBuyItem(Code::IAS_ERROR_GOOGLE_SDK_ERROR,
                          "Google NativeBuyItem error! Google sku details list is empty! ", std::string());
            return;
        }
        isSdkInternalInvokeBuyItem = isSdkInternalInvoke;
        const auto n = details.Call<std::int32_t>("size");
        Log("VYN=>GPay NativeBuyItem sku details list size:" + std::to_string(n) + ",Info.CPProduct:" + info.CPProduct +
            ",Info.ProductID:" + info.ProductID + ",Info.Provider:" + info.Provider +
            ",Info.CharacterID:" + info.CharacterID);
        JavaObject selected;
        for (std::int32_t i = 0; i < n; ++i) {
            const auto product = details.Call<JavaObject>("get", i);
            const auto id = product.Call<std::string>("getProductId");
            Log("VYN=>GPay NativeBuyItem product_id\xEF\xBC\x9A" + id + ",Info.CPProduct:" + info.CPProduct);
            if (id == info.CPProduct) {
                selected = product;  // a later match replaces an earlier one
                Log("VYN=>GPay NativeBuyItem...if set buyItem");
            }
        }
        if (!selected) {
            Log("VYN=>GPay NativeBuyItem...buyItem is null, return");
            AnswerBuyItem(Code::IAS_ERROR_GOOGLE_SDK_ERROR,
                          "Google NativeBuyItem error! Product " + info.CPProduct + " not exist! ", std::string());
            return;
        }
        const std::string accountId = info.AccountID + "|" + info.CharacterID + "|" + info.ServerID;
        SetPayOrderPreference("");
        if (const auto pay = GetGooglePay()) pay->LaunchBillingFlow(selected, accountId, orderID, EngrelActivity());
        SetPayOrderPreference(Json{{info.CPProduct, orderID}}.dump(-1, ' ', false, Json::error_handler_t::replace));
        Log("VYN=<GPay NativeBuyItem");
    } catch (const std::exception& e) {
        const std::string text = e.what();
        Log("VYN=<GPay NativeBuyItem ex:" + text);
        Post([text](SDKPayGplayProxy& self) {
            self.AnswerBuyItem(Code::IAS_ERROR_UNKNOWN_ERROR, "NativeBuyItem error! -> " + text, std::string());
        });
    }
}

Host::Task<void> SDKPayGplayProxy::DelayNativeBuyItem(BuyItemInfo info, std::string orderID, bool isSdkInternalInvoke) {
    try {
        co_await Host::Delay(static_cast<float>(DELAY_NATIVE_BUY_ITEM_TIME) / 1000.0f);
        if (const auto inst = Instance()) inst->NativeBuyItem(info, orderID, isSdkInternalInvoke);
    } catch (...) {
        // The waiting ends with it.
    }
}

void SDKPayGplayProxy::onPurchasesUpdated(const JavaObject& billingResult, const JavaObject& purchases) {
    _isEnterForegroundOnPurchaseUpdated = true;
    try {
        const auto [code, debugMessage] = Read(billingResult);
        Log(Host::Format("VYN=>GPay onPurchasesUpdated, Google responseCode:{0}, debugMessage:{1}", code,
                         debugMessage));
        _isBuyItemRetry = false;
        Code result = Code::IAS_SUCCESS;
        auto slots = Utils::GlobalUtil::Slots();
        if (code == BillingResponseCode::OK) {
            slots->sIsBuyItemDisconnectRetry.Set(false);
            _billingClientReady = true;
            Post([purchases](SDKPayGplayProxy& self) { self.HandlePayResultSuccess(purchases, "GoogleSDKCallback"); });
        } else if (code == BillingResponseCode::USER_CANCELED) {
            FailFlow(debugMessage,
                     Host::TextUtil::ToLowerInvariant(debugMessage).find("billing dialog closed") != std::string::npos);
            result = Code::IAS_ERROR_PAYMENT_IS_CANCEL;
        } else if (IsServiceDisconnected(code, debugMessage) && !isSdkInternalInvokeBuyItem) {
            // Launched again by the setup continuation once reconnected; nothing is answered now.
            _billingClientReady = false;
            slots->sIsBuyItemDisconnectRetry.Set(true);
            StartServiceConnection();
            return;
        } else if (IsServiceDisconnected(code, debugMessage)) {
            _billingClientReady = false;
            _isBuyItemRetry = true;
            slots->sIsBuyItemDisconnectRetry.Set(false);
            FailFlow(debugMessage, false);
            result = Code::IAS_ERROR_GOOGLE_SDK_ERROR;
        } else {
            FailFlow(debugMessage, false);
            result = Code::IAS_ERROR_GOOGLE_SDK_ERROR;
        }
        Host::Any data;
        if (purchases) data = GetSuccessOrderInfo(purchases);
        const std::string message =
            _isBuyItemRetry
                ? Host::Format("Retry Google purchase still failed, Google responseCode:{0}, debugMessage:{1}", code,
                               debugMessage)
                : Host::Format("Google purchase, Google responseCode:{0}, debugMessage:{1} result={2}", code,
                               debugMessage, !data.has_value());
        Post([result, message, data](SDKPayGplayProxy& self) {
            BuyItemCallBack callback;
            {
                std::lock_guard lock(self._mutex);
                callback = self._buyItemCallback;
            }
            if (callback)
                callback(result, message, data);
            else
                SDKPayV3::SendPayLog(result, std::string(Provider::GOOGLE_PAY), "", data);
        });
    } catch (const std::exception& e) {
        const std::string text = e.what();
        Post([text](SDKPayGplayProxy& self) {
            Log("VYN=>GPay PurchasesUpdatedListener e:" + text);
            self.AnswerBuyItem(Code::IAS_ERROR_UNKNOWN_ERROR, text, Host::Any());
        });
    }
}

void SDKPayGplayProxy::FailFlow(const std::string& debugMessage, bool dialogClosed) {
    // On the main thread, behind the launch: the flow's order is in the preference only once the
    // launching call has returned, and the store may answer before that.
    Post([debugMessage, dialogClosed](SDKPayGplayProxy& self) {
        self.HandlePayResultFailure(debugMessage);
        if (!dialogClosed) return;
        Log(
            Host::Format("To query purchase async after cancel response Code with billing dialog "
                         "closed._isBuyItemRetry={0}",
                         self._isBuyItemRetry.load()));
        self.QueryPurchaseAsync();
    });
}

void SDKPayGplayProxy::QueryPurchaseAsync() {
    if (Utils::CommonUtil::IsApiInvokedTooQuick("GP_QueryPurchase", 300)) return;
    HeartBeatCallback();
    Log("VYN=>GPay QueryPurchase");
    std::shared_ptr<GooglePay> pay;
    {
        std::lock_guard lock(_mutex);
        pay = _googlePay;
    }
    if (!pay) return;
    try {
        for (const char* type : {GooglePay::ProductTypeInApp, GooglePay::ProductTypeInSubs}) {
            auto listener = std::make_shared<JavaProxy>("com.android.billingclient.api.PurchasesResponseListener");
            listener->On("onQueryPurchasesResponse",
                         [weak = weak_from_this(), type = std::string(type)](const std::vector<Value>& args) -> Value {
                             if (const auto self = weak.lock())
                                 self->onQueryPurchasesResponse(type, ObjectArg(args, 0), ObjectArg(args, 1));
                             return {};
                         });
            pay->QueryPurchasesAsync(std::string(type), listener);
        }
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay QueryPurchase ex:") + e.what());
    }
}

void SDKPayGplayProxy::onQueryPurchasesResponse(const std::string& productType, const JavaObject& billingResult,
                                                const JavaObject& purchaseList) {
    const auto [code, debugMessage] = Read(billingResult);
    Log(Host::Format("VYN=>GPay QueryPurchase {0}, Google responseCode:{1}, debugMessage:{2}", productType, code,
                     debugMessage));
    if (code != BillingResponseCode::OK) return;
    const auto n = purchaseList ? purchaseList.Call<std::int32_t>("size") : 0;
    Log(Host::Format("VYN=>GPay onQueryPurchasesResponse {0} success size:{1}", productType, n));
    // Owned purchases take the path of a successful purchase update.
    if (n != 0) onPurchasesUpdated(billingResult, purchaseList);
}

std::vector<PaymentRecord> SDKPayGplayProxy::GetSuccessOrderInfo(const JavaObject& purchases) {
    std::vector<PaymentRecord> records;
    const std::int32_t n = purchases ? purchases.Call<std::int32_t>("size") : -1;
    for (std::int32_t i = 0; i < n; ++i)
        records.push_back(PurchaseRecord(purchases.Call<JavaObject>("get", i), i, n, "GetSuccessOrderInfo", false));
    return records;
}

void SDKPayGplayProxy::HandlePayResultFailure(const std::string& reason) {
    Log("VYN<=GPay HandlePayFailure");
    std::string orderId;
    try {
        const Json order = Json::parse(Preferences().Call<std::string>("getString", VYN_PAY_ORDER, ""));
        if (order.is_object())
            for (const auto& item : order.items())
                orderId = item.value().is_string() ? item.value().get<std::string>() : item.value().dump();
    } catch (...) {
        // An empty or broken preference keeps what was read so far.
    }
    if (orderId.empty()) return;
    Log("VYN<=GPay HandlePayFailure,Cancel Order.");
    Post([orderId, reason](SDKPayGplayProxy& self) {
        SDKPayV3::HandleCancelOrder(orderId, reason, [weak = self.weak_from_this()](bool success) {
            if (!success) return;
            try {
                if (const auto channel = weak.lock()) channel->SetPayOrderPreference("");
            } catch (...) {
                // The next launch clears it anyway.
            }
        });
    });
}

}  // namespace Vyn
