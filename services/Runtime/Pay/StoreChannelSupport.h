// What the Android store channels share: their log line, the completed-payment record as the JSON
// text verification is handed and back, JSON reads of store and pay-service texts, the Base64
// verification payloads (the Huawei and Flexion texts among them), the reads of the Android
// answers and product lists, the purchase call and paid answer of the Alipay and PayPal flows, and
// the activity a channel keeps once it has read it. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Any.h"
#include "host/base/CaughtException.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/JavaValue.h"
#include "services/Runtime/Channel/BuyItemInfo.h"
#include "services/Runtime/Channel/SDKPayV3Proxy.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"

namespace Vyn::StoreChannel {

// A line through the services client's log, skipped while it is off.
void Log(const std::string& line);

// For a catch block around a request the store never took: logs the exception's text after
// `prefix` (no line for a null prefix) and answers `callBack`, when set, with an unknown error,
// that text and `data`, so the caller is answered rather than never.
template <typename Callback, typename Data>
void AnswerCaught(const char* prefix, const Callback& callBack, const Data& data) {
    const std::string e = Host::CaughtException::Current().message;
    if (prefix) Log(prefix + e);
    if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, e, data);
}

// The standard Base64 text (padded) of the text's UTF-8 bytes.
std::string Payload(std::string_view text);

// The text as a JSON object; a null value for blank text, anything that is not JSON or a
// value that is not an object.
nlohmann::ordered_json ParseObject(const std::optional<std::string>& text);
// The member's text form: a text as it is, numbers invariantly, "True" or "False", lists and
// objects as compact JSON; none when the key is absent (or there is no object), "" for a null value.
std::optional<std::string> MemberText(const nlohmann::ordered_json& object, const std::string& key);
// The member's text form; "" for no object, no such key or a null value.
std::string SafeGetString(const nlohmann::ordered_json& object, const std::string& key);
// The text as a JSON text; JSON null for none.
nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text);
// Compact JSON; invalid UTF-8 replaced.
std::string Dump(const nlohmann::ordered_json& value);

// The record as one JSON object's text, keys in the record's order.
std::string RecordJson(const PaymentRecord& record);
// A JSON object's members as a record, each value as its text ("" for null).
PaymentRecord RecordOf(const nlohmann::ordered_json& object);
// Appends a paid purchase's record to the completed-payment file at `path`: false, with a line,
// when it could not be kept (the save failed or threw), so the purchase is not reported as done.
bool KeepRecord(const std::string& path, const PaymentRecord& record);
// The record's JSON object of an extension that is a text; none otherwise.
std::optional<nlohmann::ordered_json> RecordObjectOf(const Host::Any& extension);

// A channel extension's text: a std::string (or C string) it holds; none for anything else.
std::optional<std::string> ExtensionText(const Host::Any& extension);

// The number of characters (code points) of a UTF-8 text.
std::size_t Characters(std::string_view text);
// Form encoding: letters, digits and "-_.!*()" kept, a blank as "+", every other UTF-8 byte as
// "%" and two lower-case hex digits.
std::string FormEncode(std::string_view text);

// "client_order_id=...&for_user=...&server_id=&product_id=...&iap_data=...&signature=..." of a
// Huawei purchase's record, the signature form-encoded, as Base64.
std::string HuaweiPayload(const BuyItemInfo& info, const nlohmann::ordered_json& record);
// "client_order_id=...&for_user=...&server_id=...&product_id=...&signature=...&receipt=...&env=" +
// env + "&payment_channel=" + paymentChannel of a Flexion purchase's record, unencoded (the
// payload is its Base64).
std::string FlexionPayloadText(const BuyItemInfo& info, const nlohmann::ordered_json& record, const std::string& env,
                               const std::string& paymentChannel);

// The Android object a bridge value holds; null for any other value.
Platform::Android::JavaObject ObjectOf(const Platform::Android::Value& value);
// orderName + "=...&for_user=...&server_id=&transaction_id=...&product_id=...&receipt=...&env=" +
// env of an Alipay or PayPal purchase's record (orderName "order_id" or "client_order_id"),
// unencoded (the payload is its Base64).
std::string TransactionPayloadText(const char* orderName, const BuyItemInfo& info, const nlohmann::ordered_json& record,
                                   const std::string& env);
// "mch_id=...&order_id=..." of a WeChat order's record, as Base64.
std::string WechatPayload(const nlohmann::ordered_json& record);

// An Android listener's argument: the object, text or code at `index`; null, "" or `fallback` when
// the argument is missing or of another kind.
Platform::Android::JavaObject ObjectArg(const std::vector<Platform::Android::Value>& args, std::size_t index);
std::string TextArg(const std::vector<Platform::Android::Value>& args, std::size_t index);
std::int32_t CodeArg(const std::vector<Platform::Android::Value>& args, std::size_t index, std::int32_t fallback = -1);

// The text an Android getter answers; "" for Java null.
std::string GetText(const Platform::Android::JavaObject& object, const char* getter);

// How a store's product objects are read: the getters of the id, the price and the country (none:
// ""); a null element is a JSON null when `nullAsNull`, else it ends the read.
struct ProductGetters {
    const char* id = nullptr;
    const char* price = nullptr;
    const char* country = nullptr;
    bool nullAsNull = false;
};
// A store's Android product list (size, get) as a JSON array of {"product_id", "formatted_price",
// "price_country"}, the list's size (-1 for no list, which gives an empty array) and the
// Android-side failure that ended the read early ("" when it was read whole; the array then holds
// the records read before it).
struct ProductListText {
    std::int32_t size = -1;
    std::string json = "[]";
    std::string failure;
};
ProductListText ReadProductList(const Platform::Android::JavaObject& list, const ProductGetters& getters);

// The pay service's list of the provider for a channel that sells from it: "buy_list" of the
// "/buylist" reply as JSON text (no data when the reply has none), 0 on success and -1 with the
// request's message otherwise; -1 "clientId is null" at once without start-up arguments. `name`
// is the channel's word in its log lines ("Ali pay", "Paypal").
void PayServiceProductList(const std::string& name, const std::string& provider,
                           SDKPayV3Proxy::GetProductListCallBack callBack);

// What a purchase listener's finish call hands over after its result (argument 0): the error
// text (1), the purchase request that was sent, as a JSON object (2; null when it is not one) and
// the store's answer (3). Arguments missing or of another kind throw, as the bridge's reads do.
struct FinishArgs {
    std::string errorInfo;
    nlohmann::ordered_json sent;
    std::string response;
};
FinishArgs ReadFinishArgs(const std::vector<Platform::Android::Value>& args);

// A paid purchase, from the Android thread: on the main thread, hands `verify` (the order and
// product JSON text) to the verification of `provider`, then answers `callBack` with success, the
// error text and the store's answer.
void AnswerPaid(const std::string& provider, std::string verify, const SDKPayV3Proxy::BuyItemCallBack& callBack,
                std::string errorInfo, std::string response);

// Hands the purchase request and its listener to the Android object's buyItem. When that throws
// the store never took the purchase: `exceptionPrefix` and the text are logged and `callBack` is
// answered as AnswerCaught does, with no data.
void CallBuyItem(const Platform::Android::JavaObject& android, const std::string& request,
                 const std::shared_ptr<Platform::Android::JavaProxy>& listener, const char* exceptionPrefix,
                 const SDKPayV3Proxy::BuyItemCallBack& callBack);

// The channel's Android object of `className`, made into `kept` on first use and kept there; a
// failure writes "Exception get android <what> object.e=<why>" and is tried again at the next use.
// The caller holds the lock that guards `kept`.
Platform::Android::JavaObject KeptObject(Platform::Android::JavaObject& kept, const char* className, const char* what);

// The player's current activity, read into `kept` on first use and kept there; when the read
// throws, `onFailure` writes the channel's line and the next use tries again. The caller guards
// `kept`.
Platform::Android::JavaObject KeptCurrentActivity(Platform::Android::JavaObject& kept, void (*onFailure)());

// The player's current activity, read on first use from the player class and kept. A failure
// writes `failure` (to the engine log as a warning when `engineLog`, else to the client's log as
// an error) and is tried again at the next use.
class KeptActivity {
public:
    KeptActivity(const char* failure, bool engineLog) : failure_(failure), engineLog_(engineLog) {}
    Platform::Android::JavaObject Get();

private:
    const char* failure_;
    bool engineLog_;
    std::mutex mutex_;
    Platform::Android::JavaObject activity_;
};

}  // namespace Vyn::StoreChannel
