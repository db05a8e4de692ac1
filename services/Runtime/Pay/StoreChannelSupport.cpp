/*
 * Turns what Android stores and the pay service answer into JSON, records and payload text, and
 * carries purchase results back to the caller. Store text goes through ParseObject to a JSON
 * object, is read member by member with SafeGetString, and ends in the payload builders; Dump
 * writes JSON back to text. Failures mostly become null, "" or false, while ReadFinishArgs lets a
 * bad argument throw. No global state is kept here: KeptActivity guards its own activity with a
 * mutex, while KeptObject and KeptCurrentActivity write into a variable the caller owns and must
 * guard.
 */
#include "services/Runtime/Pay/StoreChannelSupport.h"

#include <exception>

#include "host/base/Base64.h"
#include "host/base/CaughtException.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaConvert.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::StoreChannel {

using nlohmann::ordered_json;
using Platform::Android::JavaObject;
using Platform::Android::Value;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string Payload(std::string_view text) {
    return Host::Base64::Encode(std::string(text));
}

ordered_json ParseObject(const std::optional<std::string>& text) {
    // Store and pay-service texts are small; a deeper nesting than this is no purchase.
    constexpr int kMaxDepth = 64;
    if (!text || Host::TextUtil::IsNullOrWhiteSpace(*text)) return nullptr;
    // The final false turns parse exceptions off, so malformed text comes back as a discarded
    // value, which the check below turns into null. The callback answers false for values nested
    // past the limit, which drops them.
    auto value = ordered_json::parse(
        *text, [](int depth, ordered_json::parse_event_t, ordered_json&) { return depth <= kMaxDepth; }, false);
    if (value.is_discarded() || !value.is_object()) return nullptr;
    return value;
}

std::optional<std::string> MemberText(const ordered_json& object, const std::string& key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // Lists and objects keep the order they came in.
    if (it->is_structured()) return Dump(*it);
    // ValueText takes the unordered json type, hence the conversion. Key order is not at stake,
    // since lists and objects have already returned above.
    return Utils::ValueText(nlohmann::json(*it)).value_or("");
}

std::string SafeGetString(const ordered_json& object, const std::string& key) {
    return MemberText(object, key).value_or("");
}

ordered_json TextOrNull(const std::optional<std::string>& text) {
    return text ? ordered_json(*text) : ordered_json(nullptr);
}

std::string Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::string RecordJson(const PaymentRecord& record) {
    ordered_json object = ordered_json::object();
    // Assignment by key means a key that occurs twice in the record keeps its first position but
    // takes the last value: a=1, b=2, a=3 gives {"a":"3","b":"2"}.
    for (const auto& [key, value] : record) object[key] = value;
    return Dump(object);
}

// A save that answers false and one that throws end the same way for the caller; only the log line
// differs, as the second carries the exception's text.
bool KeepRecord(const std::string& path, const PaymentRecord& record) {
    try {
        if (SDKPayV3::SaveCompletePayment(path, record)) return true;
        Log("Fail keep the paid purchase's record.path=" + path);
    } catch (...) {
        Log("Fail keep the paid purchase's record.path=" + path + " e=" + Host::CaughtException::Current().message);
    }
    return false;
}

PaymentRecord RecordOf(const ordered_json& object) {
    PaymentRecord record;
    if (!object.is_object()) return record;
    // Every value becomes text here, so a record does not give back the original JSON types:
    // {"n":5} read by RecordOf and written by RecordJson is {"n":"5"}.
    for (const auto& [key, value] : object.items()) record.emplace_back(key, SafeGetString(object, key));
    return record;
}

// Two kinds of failure stay apart: an extension that is not a std::string gives an empty optional,
// while text that is not a JSON object gives a filled optional holding JSON null. A caller testing
// only has_value() can therefore still hold null, from which SafeGetString reads "".
std::optional<ordered_json> RecordObjectOf(const Host::Any& extension) {
    const auto* text = Host::As<std::string>(extension);
    if (!text) return std::nullopt;
    return ParseObject(*text);
}

std::optional<std::string> ExtensionText(const Host::Any& extension) {
    if (const auto* text = Host::As<std::string>(extension)) return *text;
    // The pointer is tested before use because building a std::string from a null pointer is
    // undefined.
    if (const auto* text = Host::As<const char*>(extension); text && *text) return std::string(*text);
    return std::nullopt;
}

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes of any other form counts
// characters. For "é", bytes c3 a9, c3 is counted and a9 skipped, giving 1.
std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xc0) != 0x80) ++n;
    return n;
}

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative; the cast keeps the two nibbles
        // below within 0 to 15 as indexes into kHex. "a b/é" comes out as "a+b%2f%c3%a9".
        const auto byte = static_cast<unsigned char>(ch);
        const bool alnum = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (alnum || std::string_view("-_.!*()").find(ch) != std::string_view::npos) {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string HuaweiPayload(const BuyItemInfo& info, const ordered_json& record) {
    // A key the record lacks reads as "", so each field name still appears in the payload,
    // followed by nothing.
    const auto get = [&record](const char* key) { return SafeGetString(record, key); };
    return Payload("client_order_id=" + get("order_id") + "&for_user=" + info.AccountID + "&server_id=&product_id=" +
                   get("product_id") + "&iap_data=" + get("iap_data") + "&signature=" + FormEncode(get("signature")));
}

std::string FlexionPayloadText(const BuyItemInfo& info, const ordered_json& record, const std::string& env,
                               const std::string& paymentChannel) {
    const auto get = [&record](const char* key) { return SafeGetString(record, key); };
    // Unlike the Huawei and transaction texts, this one fills server_id from the purchase info.
    return "client_order_id=" + get("order_id") + "&for_user=" + info.AccountID + "&server_id=" + info.ServerID +
           "&product_id=" + get("product_id") + "&signature=" + get("signature") + "&receipt=" + get("receipt") +
           "&env=" + env + "&payment_channel=" + paymentChannel;
}

std::string TransactionPayloadText(const char* orderName, const BuyItemInfo& info, const ordered_json& record,
                                   const std::string& env) {
    const auto get = [&record](const char* key) { return SafeGetString(record, key); };
    return std::string(orderName) + "=" + get("order_id") + "&for_user=" + info.AccountID +
           "&server_id=&transaction_id=" + get("transaction_id") + "&product_id=" + get("product_id") +
           "&receipt=" + get("receipt") + "&env=" + env;
}

std::string WechatPayload(const ordered_json& record) {
    return Payload("mch_id=" + SafeGetString(record, "mch_id") + "&order_id=" + SafeGetString(record, "order_id"));
}

JavaObject ObjectOf(const Value& value) {
    if (const auto* ref = std::get_if<Platform::Android::ObjectRef>(&value)) return JavaObject(*ref);
    return {};
}

// A short argument list gives a null object instead of throwing, which suits listeners that may be
// called with fewer arguments.
JavaObject ObjectArg(const std::vector<Value>& args, std::size_t index) {
    return index < args.size() ? ObjectOf(args[index]) : JavaObject();
}

std::string TextArg(const std::vector<Value>& args, std::size_t index) {
    if (index < args.size())
        if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
    return {};
}

std::int32_t CodeArg(const std::vector<Value>& args, std::size_t index, std::int32_t fallback) {
    if (index < args.size())
        if (const auto* code = std::get_if<std::int32_t>(&args[index])) return *code;
    return fallback;
}

std::string GetText(const JavaObject& object, const char* getter) {
    return object.Call<std::optional<std::string>>(getter).value_or(std::string());
}

ProductListText ReadProductList(const JavaObject& list, const ProductGetters& getters) {
    ProductListText text;
    if (list.IsNull()) return text;
    ordered_json array = ordered_json::array();
    try {
        // Set before any element is read, so size is what the list reported and can exceed the
        // records in the array. If the third of 3 products throws, size is 3, json holds two
        // records and failure holds the text. If this call itself throws, size stays -1, and only
        // failure tells that apart from a null list.
        text.size = list.Call<std::int32_t>("size");
        for (std::int32_t i = 0; i < text.size; ++i) {
            const auto product = list.Call<JavaObject>("get", i);
            if (product.IsNull() && getters.nullAsNull) {
                array.push_back(nullptr);
                continue;
            }
            // Three pairs that each begin with a string make nlohmann build an object here, not a
            // nested array.
            array.push_back({{"product_id", GetText(product, getters.id)},
                             {"formatted_price", GetText(product, getters.price)},
                             {"price_country", getters.country ? GetText(product, getters.country) : std::string()}});
        }
    } catch (...) {
        text.failure = Host::CaughtException::Current().message;
    }
    // Placed after the catch so that records read before a failure are still handed over.
    text.json = Dump(array);
    return text;
}

void PayServiceProductList(const std::string& name, const std::string& provider,
                           SDKPayV3Proxy::GetProductListCallBack callBack) {
    Log("VYN=>" + name + " To get productList");
    const std::string clientId = SDKCore::ClientId();
    // On this path callBack runs before the function returns, so a caller must not hold a lock
    // that its callback also takes.
    if (Host::TextUtil::IsNullOrWhiteSpace(clientId)) {
        Log("VYN=>" + name + " Fail get productList while clientId is null.");
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, "clientId is null", Host::Any());
        return;
    }
    SDKPayV3::GetBuyList(
        clientId, provider,
        [name, callBack](bool success, const std::string& message, const std::optional<std::string>& data) {
            std::optional<std::string> list;
            if (success && data) {
                const ordered_json reply = ParseObject(*data);
                const auto it = reply.is_object() ? reply.find("buy_list") : reply.end();
                // A missing or null buy_list leaves list empty without changing the code: a
                // successful request is still answered as success, with an empty Any as data.
                if (reply.is_object() && it != reply.end() && !it->is_null()) list = Dump(*it);
            }
            Log("VYN=>" + name + " Got productList." + (success ? "True" : "False") + " " + message + " " +
                list.value_or("null"));
            if (!callBack) return;
            callBack(success ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, message,
                     list ? Host::Any(*list) : Host::Any());
        },
        "", "", "");
}

// After a failed creation the returned object is null, so callers have to test it before use.
JavaObject KeptObject(JavaObject& kept, const char* className, const char* what) {
    if (kept.IsNull()) {
        try {
            kept = JavaObject(className);
        } catch (const std::exception& e) {
            Log(std::string("Exception get android ") + what + " object.e=" + e.what());
        }
    }
    return kept;
}

JavaObject KeptCurrentActivity(JavaObject& kept, void (*onFailure)()) {
    if (!kept.IsNull()) return kept;
    try {
        kept = Platform::Android::JavaClass(Platform::Android::kPlayerActivityClass)
                   .GetStatic<JavaObject>("currentActivity");
    } catch (const std::exception&) {
        // Runs only when the read throws; a null activity that arrives without an exception is
        // returned without a report and read again next time.
        if (onFailure) onFailure();
    }
    return kept;
}

Platform::Android::JavaObject KeptActivity::Get() {
    // Held through the Java read, so threads that arrive together on first use wait for one read
    // and then share its result.
    std::lock_guard lock(mutex_);
    if (!activity_.IsNull()) return activity_;
    try {
        activity_ = Platform::Android::JavaClass(Platform::Android::kPlayerActivityClass)
                        .GetStatic<Platform::Android::JavaObject>("currentActivity");
    } catch (const std::exception&) {
        activity_ = {};
    }
    // Catches both a read that threw and one that answered null, so either is reported, once per
    // failed call.
    if (activity_.IsNull()) {
        if (engineLog_) {
            Host::Log::Warning(failure_);
        } else if (Utils::LogUtil* log = Utils::LogUtil::I()) {
            log->LogError(failure_);
        }
    }
    return activity_;
}

// Needs at least four arguments, since at() throws std::out_of_range for a missing one. Callers
// must be ready to catch, unlike with ObjectArg, TextArg and CodeArg.
FinishArgs ReadFinishArgs(const std::vector<Platform::Android::Value>& args) {
    using Platform::Android::FromValue;
    return FinishArgs{FromValue<std::string>(args.at(1)),
                      ParseObject(FromValue<std::optional<std::string>>(args.at(2))),
                      FromValue<std::string>(args.at(3))};
}

void AnswerPaid(const std::string& provider, std::string verify, const SDKPayV3Proxy::BuyItemCallBack& callBack,
                std::string errorInfo, std::string response) {
    // The texts are moved and the rest copied into the task, because the listener's arguments may
    // be gone by the time the main thread runs it. Verification is started before callBack is
    // answered.
    VynThreadMgr::RunInMainThread([provider, callBack, verify = std::move(verify), errorInfo = std::move(errorInfo),
                                   response = std::move(response)] {
        SDKPayV3::HandleVerifyOrder(verify, provider, nullptr, nullptr);
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_SUCCESS, errorInfo, response);
    });
}

void CallBuyItem(const Platform::Android::JavaObject& android, const std::string& request,
                 const std::shared_ptr<Platform::Android::JavaProxy>& listener, const char* exceptionPrefix,
                 const SDKPayV3Proxy::BuyItemCallBack& callBack) {
    // Only a throw from the call answers callBack here; when buyItem returns, its bool is not
    // looked at and callBack is left unanswered by this function.
    try {
        android.Call<bool>("buyItem", request, Platform::Android::ProxyRef(listener));
    } catch (...) {
        AnswerCaught(exceptionPrefix, callBack, Host::Any());
    }
}

}  // namespace Vyn::StoreChannel
