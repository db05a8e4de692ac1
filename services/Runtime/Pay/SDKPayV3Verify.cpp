// Order verification with the pay service and the payment-state logs of the payment facade.
// A verification is a chain of attempts: the first, and a retry after a transport failure or the
// service's "5004", each counted against the one retry counter of the process (a new chain resets
// it). A retry waits first: 1 s, doubling up to 60 s, less up to a fifth at random, so that many
// clients failing together do not come back together.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/Task.h"
#include "host/routine/TaskWaits.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

using nlohmann::json;
using Utils::UploadLogUtil;
using Callback = OnVynFinish<std::optional<std::string>>;

// Three characters long, and the search in Masked steps three past each replacement. A mask of
// another length needs that step changed with it.
constexpr const char* kMask = "***";

// Shared by the chains of one engine. The functions below fetch it through g_verify.Get() and
// accept null: counting then gives 0, listing does nothing and the retry delay gets no random cut.
struct VerifyState {
    explicit VerifyState(Host::EngineContext&) : jitter(std::random_device{}()) {}
    // The retry counter of every chain: a retry adds one, a new chain sets it to 0.
    std::int32_t count = 0;
    // The orders whose chain waits for a retry (or sends one), with how many chains do.
    std::map<std::string, int> retrying;
    // Draws the random part of a retry's wait, see Retry.
    std::minstd_rand jitter;
};
Host::EngineLocal<VerifyState> g_verify;

// One chain's own retries, which set its back-off.
struct Chain {
    // Kept apart from VerifyState::count, which a new chain sets back to 0. This number only
    // grows, so another order starting meanwhile does not shorten this chain's waits.
    std::int32_t retries = 0;
    // Whether its order is in VerifyState::retrying.
    bool listed = false;
};

// One attempt: what the chain was given, and what this attempt read from it.
struct Attempt {
    // JSON object text holding order_id and product_id. It is kept unchanged, because a retry
    // parses it again and the channel hooks and the callback receive it too.
    std::string data;
    std::string provider;
    Callback callback;
    bool isRetry = false;
    // Null in a first attempt until Run creates it. Retry hands the same object on, so the
    // attempts of a chain share one retry number and one listing.
    std::shared_ptr<Chain> chain;
    std::string orderID;
    std::string productID;
    // Looked up again from the order list by each attempt and not copied by Retry, so a retry
    // works with what the list holds at that time.
    BuyItemInfo Info;
};
using AttemptPtr = std::shared_ptr<Attempt>;

// The text with credential members redacted, and the pay token of the chain's order and the
// character token wherever they stand in it.
std::string Masked(std::string_view text, const std::string& payToken = {}) {
    // Redaction by member name comes first. The loop then catches the same secrets where they
    // stand in free text, such as an exception message or a payload.
    std::string out = CredentialText::Redact(text);
    for (const std::string& secret : {payToken, Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get()}) {
        // An empty secret would match at every position, and the loop would insert masks without
        // end. Very short ones would blot out ordinary text, so fewer than four characters are
        // left alone.
        if (secret.size() < 4) continue;
        // Goes on after the inserted mask, so the replaced part is not searched again. With the
        // secret "abcd", "t=abcd;abcd" becomes "t=***;***".
        for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
            out.replace(at, secret.size(), kMask);
    }
    return out;
}

// Log lines here pass through Masked. A caller that knows the order's pay token has to hand it
// over, since without it only named members and the character token are hidden.
void LogLine(const std::string& line, const std::string& payToken = {}) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(Masked(line, payToken));
}

void KeyLog(const std::string& action, const std::string& message, const std::string& platform,
            const std::string& payToken = {}) {
    if (auto uploads = UploadLogUtil::Instance()) uploads->UploadKeyLogs(action, Masked(message, payToken), platform);
}

// The extension is masked like the message. An absent one stays absent and is not turned into an
// empty text.
void CallbackLog(const std::string& action, const std::string& code, const std::string& message,
                 const std::string& platform, const std::optional<std::string>& extension = std::nullopt,
                 const std::string& payToken = {}) {
    auto uploads = UploadLogUtil::Instance();
    if (!uploads) return;
    std::optional<std::string> masked;
    if (extension) masked = Masked(*extension, payToken);
    uploads->UploadCallback(action, code, Masked(message, payToken), platform, masked);
}

// Reads the counter without changing it. Since it belongs to no single chain, a value logged when
// an answer arrives may already include what other chains did while the request was out.
std::int32_t LatestCount() {
    VerifyState* state = g_verify.Get();
    return state ? state->count : 0;
}

// The counter after this attempt: 0 for a chain's first, one more for a retry.
std::int32_t CountAttempt(bool isRetry) {
    VerifyState* state = g_verify.Get();
    if (!state) return 0;
    state->count = isRetry ? state->count + 1 : 0;
    return state->count;
}

// The listed flag makes a chain count once however often it retries, so the number in the map is
// chains and not attempts. Two chains for one order give 2, and the order stays listed until both
// have ended.
void List(Chain& chain, const std::string& orderID) {
    VerifyState* state = g_verify.Get();
    if (chain.listed || !state) return;
    ++state->retrying[orderID];
    chain.listed = true;
}

// Undoes List once. A chain that never retried is not listed and changes nothing here. The entry
// goes when its last chain ends, so that looking an order up by presence alone is enough.
void Unlist(Chain& chain, const std::string& orderID) {
    VerifyState* state = g_verify.Get();
    if (!chain.listed || !state) return;
    chain.listed = false;
    const auto it = state->retrying.find(orderID);
    if (it != state->retrying.end() && --it->second <= 0) state->retrying.erase(it);
}

// Does not throw on bad text: the parser is told to return a discarded value, which is no object.
// Missing text, broken JSON and other JSON such as "[1]" all come back as null, which Member reads
// as having no members.
json ParseObject(const std::optional<std::string>& text) {
    if (!text) return json();
    json value = json::parse(*text, nullptr, false);
    return value.is_object() ? value : json();
}

// A member's text; "" when the object, the member or its value is missing.
std::string Member(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    // A value that is no string is written as JSON, so error_code may arrive as 5004 or "5004" and
    // compares equal either way. A boolean true becomes "true", one of the spellings IsSet
    // accepts.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool IsSet(const std::string& flag) {
    return flag == "True" || flag == "true" || flag == "1";
}

bool IsBlank(const std::string& text) {
    return Host::TextUtil::IsNullOrWhiteSpace(text);
}

// Ends the chain: its order no longer waits for a retry, and `callback` hears of it.
void Report(const Attempt& attempt, bool succeed, std::int32_t code, const std::string& message,
            std::optional<std::string> data) {
    // Done before the callback, so that a callback asking IsVerifyRetrying no longer finds this
    // chain. The chain is null if Run threw before creating one.
    if (attempt.chain) Unlist(*attempt.chain, attempt.orderID);
    if (!attempt.callback) return;
    // An exception of the callback must stop here. Passed on, it would reach the handler in
    // Guarded or Run, which would call Report again and notify the same callback twice.
    try {
        attempt.callback(succeed, code, message, std::move(data));
    } catch (...) {
        Host::Log::Error("Exception in the verify order callback." + Host::CaughtException::Current().message);
    }
}

// Declared early because the calls form a circle: Run sends a request, its answer may call Retry,
// and RunLater leads back to Run.
void Run(AttemptPtr attempt, std::shared_ptr<SDKPayV3::Params> headers);

// Takes the attempt by value, so the coroutine owns it during the wait. If the wait throws, the
// chain ends without Report and the callback is not called.
Host::Task<void> RunLater(AttemptPtr next, float seconds) {
    try {
        co_await Host::DelayRealtime(seconds);
    } catch (...) {
        // The host went: so does the chain.
        co_return;
    }
    // No headers are passed: those given to HandleVerifyOrder go with the first attempt only.
    Run(std::move(next), nullptr);
}

// Needs attempt.chain to be set, which Run does before it sends anything. The order ID, product ID
// and order info are left out of the copy, because Run reads them afresh. The limit is not checked
// here but when the next attempt runs, so the last wait can end in a timeout report.
void Retry(const Attempt& attempt) {
    auto next = std::make_shared<Attempt>();
    next->data = attempt.data;
    next->provider = attempt.provider;
    next->callback = attempt.callback;
    next->isRetry = true;
    next->chain = attempt.chain;
    Chain& chain = *attempt.chain;
    ++chain.retries;
    // From here on the order counts as retrying, during the wait and while the retry is being
    // sent, until Report takes it off.
    List(chain, attempt.orderID);
    double unit = 0;
    // Without state the unit stays 0, which means the full delay.
    if (VerifyState* state = g_verify.Get()) unit = std::uniform_real_distribution<double>(0.0, 1.0)(state->jitter);
    const float seconds = SDKPayV3::VerifyRetryDelay(chain.retries, unit);
    LogLine(Host::Format("Retry verify order in {0}s. retry={1} orderId={2}", seconds, chain.retries, attempt.orderID));
    RunLater(std::move(next), seconds).Forget();
}

// The answer of "/order/honour/ext".
void OnVerified(const AttemptPtr& a, bool success, const std::string& message,
                const std::optional<std::string>& reply) {
    const std::string& token = a->Info.PayToken;
    const std::string body = reply.value_or("");
    // Read once, so the lines logged for this answer agree on the number.
    const std::int32_t count = LatestCount();
    LogLine(Host::Format("Finish verify order. success={0}  {1} {2} ", success, message, body) + a->Info.ProductID,
            token);
    KeyLog(UploadLogUtil::SdkPayVerifyOrderCallback,
           Host::Format("v_success: {0}, v_mesage: {1}, v_data: {2}", success, message, body), a->provider, token);
    if (!success) {
        LogLine(Host::Format("Failed verify order in PAYV3.success={0} message={1} isRetry={2} provider={3} "
                             "retryCount={4} orderId={5} data={6}",
                             success, message, a->isRetry, a->provider, count, a->orderID, a->data),
                token);
        // The message may be empty on failure; the body is then uploaded in its place so that the
        // record still says something.
        CallbackLog(UploadLogUtil::CN_VERIFY_ORDER_FAILED, "-1", message.empty() ? body : message, a->provider, a->data,
                    token);
        LogLine(Host::Format("Error verify order.{0} {1} {2}", success, message, body), token);
        Retry(*a);
        return;
    }
    CallbackLog(UploadLogUtil::CN_FINISH_VERIFY_ORDER, "0",
                Host::Format("Finish verify order.isRetry={0} ", a->isRetry) +
                    Host::Format("provider={0} retryCount={1} v_mesage: {2}, v_data: {3} data: {4}", a->provider, count,
                                 message, body, a->data),
                a->provider, std::nullopt, token);
    // A reply that is no JSON object gives empty texts for both members. It matches none of the
    // cases below and ends as CODE_FAIL, without a retry.
    const json answer = ParseObject(reply);
    const std::string errorCode = Member(answer, "error_code");
    const std::string needRemove = Member(answer, "need_remove_order");
    LogLine(Host::Format("Finish verify order in PAYV3.success={0} errorCode={1} message={2} isRetry={3} "
                         "provider={4} retryCount={5} orderId={6} data={7}",
                         success, errorCode, message, a->isRetry, a->provider, count, a->orderID, a->data),
            token);
    // Tested before the removal flag: an answer with "5004" is retried even if it also asks for
    // the order to be removed.
    if (errorCode == "5004") {
        Retry(*a);
        return;
    }
    const auto channel = SDKPayV3Proxy::P(a->provider);
    // The removal flag counts as success whatever the error code says, apart from "5004". An order
    // refused with another code but flagged "1" is therefore consumed and reported as
    // CODE_SUCCEED.
    if (errorCode == "0" || IsSet(needRemove)) {
        // Without a channel for the provider the two calls are skipped, and the result is still
        // reported.
        if (channel) {
            channel->VerifySuccess(a->Info.CPProduct, a->orderID, a->data);
            channel->ConsumeProduct(a->Info.CPProduct, a->orderID, a->data);
        }
        Report(*a, true, Codes::CODE_SUCCEED, message, a->data);
        return;
    }
    // Reported as success like "0", but the product is not consumed here. The order data is sent
    // to the exception upload instead, with no callback, so the chain does not wait for that
    // upload.
    if (errorCode == "5017") {
        SDKPayV3::ExceptionUpload(a->provider, a->data, nullptr);
        if (channel) channel->VerifySuccess(a->Info.CPProduct, a->orderID, a->data);
        Report(*a, true, Codes::CODE_SUCCEED, message, a->data);
        return;
    }
    Report(*a, true, Codes::CODE_FAIL, message, a->data);
}

// The answer of "/order/honour/ext/without/paytoken".
void OnHonoured(const AttemptPtr& a, bool success, const std::string& message,
                const std::optional<std::string>& reply) {
    const std::string body = reply.value_or("");
    LogLine(Host::Format("Finish honour ext with order id.{0} {1} {2}", success, message, a->orderID));
    KeyLog(UploadLogUtil::SdkPayVerifyOrderCallback,
           Host::Format("v_success: {0}, v_mesage: {1}, v_data: {2}", success, message, body), a->provider);
    if (!success) {
        LogLine(Host::Format("Fail honour ext with order id. success={0}  message={1} orderID={2} data={3}", success,
                             message, a->orderID, a->data));
        // The retry goes through Run, which chooses the route again. If the order list holds a pay
        // token by then, the next attempt uses the request with the token.
        Retry(*a);
        return;
    }
    LogLine(Host::Format("Succeed honour ext with order id. success={0} message={1} orderID={2} data={3}", success,
                         message, a->orderID, a->data));
    const std::string text = "Honour ext with order id.errorMsg=" + message;
    if (IsSet(Member(ParseObject(reply), "need_remove_order"))) {
        if (const auto channel = SDKPayV3Proxy::P(a->provider))
            channel->ConsumeProduct(a->Info.CPProduct, a->orderID, a->data);
        Report(*a, true, Codes::CODE_SUCCEED, text, body);
        return;
    }
    Report(*a, true, Codes::CODE_FAIL, text, body);
}

// Guards an answer: what a channel throws there is logged and ends the chain with 2009.
SDKPayV3::SDKPayV3CallBack Guarded(AttemptPtr a, void (*answer)(const AttemptPtr&, bool, const std::string&,
                                                                const std::optional<std::string>&)) {
    return
        [a = std::move(a), answer](bool success, const std::string& message, const std::optional<std::string>& reply) {
            try {
                answer(a, success, message, reply);
            } catch (...) {
                const std::string e = Host::CaughtException::Current().message;
                const std::string text =
                    Host::Format("Exception verify order.e={0} isRetry={1} provider={2} retryCount={3} data={4}", e,
                                 a->isRetry, a->provider, LatestCount(), a->data);
                LogLine(text, a->Info.PayToken);
                // Made for what is thrown before an answer gets to its own Report. Exceptions of
                // the callback do not come this far, as Report handles them.
                Report(*a, true, Codes::CODE_EXCEPTION, text, std::nullopt);
            }
        };
}

// One attempt from start to end: read the order, count, check the limit, choose the route and
// send. The result comes later through Guarded, or at once through Report when the limit is
// reached or something throws.
void Run(AttemptPtr a, std::shared_ptr<SDKPayV3::Params> headers) {
    try {
        // The order's pay token is read first, so that no line below shows it.
        const json data = ParseObject(a->data);
        a->orderID = Member(data, "order_id");
        a->productID = Member(data, "product_id");
        const auto entry = SDKPayV3::GetOrderInfoFromList(a->orderID);
        a->Info = BuyItemInfo::DictToBuyItemInfo(entry ? &*entry : nullptr);
        const std::string& token = a->Info.PayToken;

        LogLine(
            Host::Format("Handle verify order. isRetry={0} provider={1} data={2}", a->isRetry, a->provider, a->data),
            token);
        KeyLog(UploadLogUtil::SdkPayVerifyOrder, Host::Format("isRetry:{0} data: {1}", a->isRetry, a->data),
               a->provider, token);
        // Logged before CountAttempt, so retryCount is still the number left by the attempt
        // before. In a chain running alone, the first retry shows 0 here and 1 in the "start
        // verify order" record below.
        CallbackLog(UploadLogUtil::CN_PREPARE_VERIFY_ORDER, "0",
                    Host::Format("prepare start verify order.isRetry={0} ", a->isRetry) +
                        Host::Format("provider={0} retryCount={1}.data: {2}", a->provider, LatestCount(), a->data),
                    a->provider, a->data, token);

        // Must stand before the request is sent, because Retry dereferences the chain. A retry
        // arrives with its chain already set.
        if (!a->chain) a->chain = std::make_shared<Chain>();
        const std::int32_t count = CountAttempt(a->isRetry);
        // The first attempt counts 0, so a limit of N lets N attempts out when no other chain
        // resets the counter. With a limit of 3, the first attempt and retries 1 and 2 are sent,
        // and the third retry is reported as CODE_TIMEOUT without a request.
        if (count >= SDKPayV3::VERIFY_ORDER_RETRY_MAX) {
            LogLine(Host::Format("Fail handle verify order while retry count maxed. isRetry={0} "
                                 "verifyOrderRetryCount={1} data={2}",
                                 a->isRetry, count, a->data),
                    token);
            // The one place that reports with false as the first argument: the attempts ran out
            // without a final answer.
            Report(*a, false, Codes::CODE_TIMEOUT,
                   Host::Format("Retry count maxed. isRetry={0} ", a->isRetry) +
                       Host::Format("verifyOrderRetryCount={0} data={1}", count, a->data),
                   std::nullopt);
            return;
        }

        // The request with a pay token cannot be made here, so for these two providers the order
        // is identified by its ID and the purchase data with its signature. Other providers go on
        // even when the token is empty.
        if (a->Info.PayToken.empty() && (a->provider == SDKPayV3Proxy::Provider::GOOGLE_PAY ||
                                         a->provider == SDKPayV3Proxy::Provider::GOOGLE_CHANNEL_PAY)) {
            LogLine("To honour ext with order id.orderID=" + a->orderID + " cp_product=" + a->productID +
                    " provider=" + a->provider + " " + Host::Format(" tokenLength={0}", a->Info.PayToken.size()));
            SDKPayV3::HonourExtWithOrderId(a->provider, a->orderID, SDKPayV3::CreateIapInfo(a->data),
                                           Guarded(a, &OnHonoured), std::move(headers));
            return;
        }

        std::string payload;
        // Uses the provider stored with the order, which may differ from the one the caller gave.
        // This runs before the defaults below are filled in, so the channel sees the order info as
        // it was looked up.
        if (const auto payer = SDKPayV3Proxy::P(a->Info.Provider)) payload = payer->CreatePayload(a->Info, a->data);

        BuyItemInfo& info = a->Info;
        // Five characters or fewer count as no client ID, and the SDK's own is taken. These
        // defaults change only this attempt's copy of the info, not the order list; a retry looks
        // the info up and fills it in again.
        if (info.ClientID.size() <= 5) info.ClientID = SDKCore::ClientId();
        if (info.CPProduct.empty()) info.CPProduct = a->productID;
        if (info.ProductID.empty()) info.ProductID = a->productID;
        if (info.Quantity.empty()) info.Quantity = "1";

        CallbackLog(UploadLogUtil::CN_VERIFY_ORDER, "0",
                    Host::Format("start verify order.isRetry={0} ", a->isRetry) +
                        Host::Format("provider={0} retryCount={1}.data: {2}", a->provider, LatestCount(), a->data),
                    a->provider, std::nullopt, token);

        // Only the request, and the hook PostVerify looks up, use this provider. The logs and the
        // channel that handles the answer keep a->provider.
        const std::string requestProvider =
            a->provider == SDKPayV3Proxy::Provider::ANDROID ? VynSdk::GetProviderFromCcn() : a->provider;
        LogLine("Verify order.ProductID=" + info.ProductID + " Quantity=" + info.Quantity +
                    " realProvider=" + requestProvider + " Provider=" + info.Provider + " ClientID=" + info.ClientID +
                    " CPProduct=" + info.CPProduct + " payload=" + payload,
                token);
        SDKPayV3::VerifyOrder(info.ClientID, requestProvider, info.PayToken, info.ProductID, info.Quantity, payload,
                              info.CPProduct, Guarded(a, &OnVerified), info.ExtensionInfo, std::move(headers));
    } catch (...) {
        // Also reached when reading the order fails, so the chain may be null and the pay token
        // empty at this point. Report copes with both. An exception is not retried; it ends the
        // chain.
        const std::string e = Host::CaughtException::Current().message;
        const std::int32_t count = LatestCount();
        const std::string text =
            Host::Format("Exception verify order.e={0} isRetry={1} provider={2} retryCount={3} data={4}", e, a->isRetry,
                         a->provider, count, a->data);
        LogLine(text, a->Info.PayToken);
        CallbackLog(UploadLogUtil::CN_VERIFY_ORDER_FAILED, "-2", e, a->provider, a->data, a->Info.PayToken);
        Report(*a, true, Codes::CODE_EXCEPTION, text, std::nullopt);
    }
}

// A verification request: the provider channel's hook, if it has one, sees the parameters first.
void PostVerify(const std::string& path, const std::string& what, const std::string& provider,
                std::shared_ptr<SDKPayV3::Params> params, SDKPayV3::SDKPayV3CallBack callBack,
                std::shared_ptr<SDKPayV3::Params> headers) {
    const auto channel = SDKPayV3Proxy::P(provider);
    // The hook gets the parameters by reference and may change them, so it has to run before Post.
    // A missing channel is fine: the cast of a null pointer gives null.
    if (auto* hook = dynamic_cast<IBeforeVerifyOrder*>(channel.get())) hook->BeforeVerifyOrder(path, *params);
    // The pointer is passed as a copy and not moved, because the log line after it still reads the
    // parameters, including what the hook changed.
    SDKPayV3::Post(path, params, std::move(callBack), std::move(headers));
    SDKPayV3::LogPosted(what, *params);
}

// Builds one payment-state record. The status is sent as its number in decimal text, and entries
// in `more` are written last, so they would replace a common member of the same name.
void SendState(SDKPayV3::SDKPayLogStatus status, const std::string& orderId, const std::string& channelOrderId,
               std::initializer_list<std::pair<const char*, std::string>> more) {
    auto params = std::make_shared<SDKPayV3::Params>();
    (*params)["pay_status"] = std::to_string(static_cast<int>(status));
    (*params)["client_order_id"] = orderId;
    (*params)["channel_order_id"] = channelOrderId;
    for (const auto& [key, value] : more) (*params)[key] = value;
    SDKPayV3::RequestLog(std::move(params));
}

}  // namespace

std::int32_t SDKPayV3::_mVerifyOrderRetryCount() {
    return LatestCount();
}

float SDKPayV3::VerifyRetryDelay(std::int32_t retry, double unit) {
    // Retries 1, 2, 3 and 4 give 1, 2, 4 and 8 seconds; the seventh would give 64 and is cut to
    // the maximum. Clamping to 16 keeps the power small for a long chain, and 0 or a negative
    // number counts as the first retry.
    const double base = std::min(kVerifyRetryMaxSeconds, std::ldexp(1.0, std::clamp(retry, 1, 16) - 1));
    // The random part only shortens the wait. A base of 4 s with unit 0.5 gives 4 * 0.9 = 3.6 s,
    // and a base of 60 s with unit 1 gives 48 s.
    return static_cast<float>(base * (1.0 - 0.2 * std::clamp(unit, 0.0, 1.0)));
}

// True from the moment a retry is scheduled until the chain reports. An order whose first attempt
// is still waiting for its answer is not in the map and gives false.
bool SDKPayV3::IsVerifyRetrying(const std::string& orderID) {
    VerifyState* state = g_verify.Get();
    return state && state->retrying.count(orderID) > 0;
}

// Starts a new chain: the attempt has no chain and is no retry, so Run creates one and sets the
// shared counter to 0. The callback may be null; the outcome then shows only in the logs and in
// the channel calls.
void SDKPayV3::HandleVerifyOrder(const std::string& data, const std::string& provider, Callback callback,
                                 std::shared_ptr<Params> headers) {
    auto attempt = std::make_shared<Attempt>();
    attempt->data = data;
    attempt->provider = provider;
    attempt->callback = std::move(callback);
    Run(std::move(attempt), std::move(headers));
}

void SDKPayV3::VerifyOrder(const std::string& ClientID, const std::string& Provider, const std::string& PayToken,
                           const std::string& ProductID, const std::string& Quantity, const std::string& Payload,
                           const std::string& CPProduct, SDKPayV3CallBack CallBack, const std::string& ExtensionInfo,
                           std::shared_ptr<Params> headers) {
    auto params = std::make_shared<Params>();
    (*params)["client_id"] = ClientID;
    (*params)["provider"] = Provider;
    (*params)["pay_token"] = PayToken;
    (*params)["product_id"] = ProductID;
    (*params)["quantity"] = Quantity;
    (*params)["cp_product"] = CPProduct;
    (*params)["ext_info"] = ExtensionInfo;
    (*params)["payload"] = Payload;
    PostVerify("/order/honour/ext", "verify order", Provider, std::move(params), std::move(CallBack),
               std::move(headers));
}

void SDKPayV3::HonourExtWithOrderId(const std::string& provider, const std::string& orderId, const std::string& iapInfo,
                                    SDKPayV3CallBack callBack, std::shared_ptr<Params> headers) {
    auto params = std::make_shared<Params>();
    (*params)["provider"] = provider;
    (*params)["order_id"] = orderId;
    (*params)["iap_info"] = iapInfo;
    PostVerify("/order/honour/ext/without/paytoken", "honour ext with orderId", provider, std::move(params),
               std::move(callBack), std::move(headers));
}

// Missing or empty input gives an empty text. Input that is no JSON object still gives both names
// with empty values, "iap_data=&signature=". With the members "A" and "B" the result is
// "iap_data=A&signature=B".
std::string SDKPayV3::CreateIapInfo(const std::optional<std::string>& JsonParam) {
    if (!JsonParam || JsonParam->empty()) return {};
    const json object = ParseObject(JsonParam);
    return "iap_data=" + Member(object, "iap_data") + "&signature=" + Member(object, "signature");
}

void SDKPayV3::ExceptionUpload(const std::string& Provider, const std::string& ExceptionPayload,
                               SDKPayV3CallBack CallBack) {
    auto params = std::make_shared<Params>();
    (*params)["provider"] = Provider;
    (*params)["exception_payload"] = ExceptionPayload;
    // Goes straight to Post, so neither the provider's hook nor the retry chain applies to this
    // upload.
    Post("/order/exception/upload", std::move(params), std::move(CallBack));
}

// Starts a chain for each stored record without waiting for the one before, and without a
// callback. What becomes of an order is seen in the logs and the channel calls, not by the caller.
void SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(const std::string& localOrderFilePath,
                                                       const std::string& provider) {
    LogLine("QueryCacheCompletePaymentAndVerifyOrder...p: " + provider);
    const auto list = DeserializeObject(localOrderFilePath);
    if (!list || list->empty()) return;
    LogLine(Host::Format("QueryCacheCompletePaymentAndVerifyOrder...size: {0}", list->size()));
    for (const PaymentRecord& record : *list) {
        const std::string* orderId = CompletePaymentCodec::Find(record, "order_id");
        if (orderId && IsVerifyRetrying(*orderId)) continue;  // its chain comes back by itself
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : record) object[key] = value;
        // Bytes that are not valid UTF-8 are replaced on writing. By default the library throws on
        // them, and one damaged record would keep the ones after it from being verified.
        HandleVerifyOrder(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), provider,
                          nullptr, nullptr);
    }
}

SDKPayV3::SDKPayLogStatus SDKPayV3::LogStatusOf(SDKPayV3ErrorCode code) {
    if (code == SDKPayV3ErrorCode::IAS_SUCCESS) return SDKPayLogStatus::PaySuccess;
    if (code == SDKPayV3ErrorCode::IAS_ERROR_PAYMENT_IS_CANCEL) return SDKPayLogStatus::PayCancel;
    return SDKPayLogStatus::PayFailed;
}

// Which data is expected depends on the platform: JSON text for IOS and HMS, a list of purchase
// records for GOOGLE_PAY. Data of another type is treated as missing, and other platforms send
// nothing.
void SDKPayV3::SendPayLog(SDKPayV3ErrorCode code, const std::optional<std::string>& platform,
                          const std::string& givenOrderId, const Host::Any& thirdData) {
    try {
        const SDKPayLogStatus status = LogStatusOf(code);
        const std::string p = platform.value_or("");
        const auto* text = Host::As<std::string>(thirdData);
        std::string orderId = givenOrderId;
        if (p == SDKPayV3Proxy::Provider::IOS) {
            const json third = ParseObject(text ? std::optional(*text) : std::nullopt);
            const std::string transaction = Member(third, "transaction_id");
            const std::string callbackTime = Member(third, "callback_time");
            SendState(status, orderId, transaction, {{"local_time", callbackTime}});
            UploadPaySuccessLog(code, p, orderId, transaction, callbackTime);
        } else if (p == SDKPayV3Proxy::Provider::GOOGLE_PAY) {
            const auto* purchases = Host::As<std::vector<PaymentRecord>>(thirdData);
            if (purchases && !purchases->empty()) {
                for (const PaymentRecord& purchase : *purchases) {
                    const std::string* iap = CompletePaymentCodec::Find(purchase, "iap_data");
                    const std::string channelOrder =
                        Member(ParseObject(iap ? std::optional(*iap) : std::nullopt), "orderId");
                    // The order ID stored with the purchase goes before the one given by the
                    // caller.
                    if (const std::string* id = CompletePaymentCodec::Find(purchase, "order_id"); id && !id->empty())
                        orderId = *id;
                    // Without an order ID the state could not be matched to an order, so this
                    // purchase is passed over and the loop goes on.
                    if (orderId.empty()) continue;
                    SendState(status, orderId, channelOrder, {});
                    UploadPaySuccessLog(code, p, orderId, channelOrder, "");
                }
            } else if (!orderId.empty()) {
                // The flag as the request encoding writes a boolean true.
                SendState(status, orderId, "", {{"none_pay_result", "True"}});
                UploadPaySuccessLog(code, p, orderId, "", "");
            }
        } else if (p == SDKPayV3Proxy::Provider::HMS) {
            const json third = ParseObject(text ? std::optional(*text) : std::nullopt);
            std::string channelOrder;
            // The purchase data is itself JSON held as text inside the outer object, hence the
            // second parse. An embedded object works as well, since Member writes it out as text
            // first.
            if (third.is_object() && third.contains("in_app_purchase_data"))
                channelOrder = Member(ParseObject(Member(third, "in_app_purchase_data")), "orderId");
            SendState(status, orderId, channelOrder, {});
            UploadPaySuccessLog(code, p, orderId, channelOrder, "");
        }
    } catch (...) {
        // A payment-state log has no result for anybody.
    }
}

// Does nothing for codes other than IAS_SUCCESS, so SendPayLog can call it without checking. Its
// exceptions stay inside, so a failed upload does not stop the loop over the remaining purchases
// there.
void SDKPayV3::UploadPaySuccessLog(SDKPayV3ErrorCode error, const std::optional<std::string>& platform,
                                   const std::optional<std::string>& platformOrderID,
                                   const std::optional<std::string>& thirdOrderID,
                                   const std::optional<std::string>& callbackTime) {
    if (error != SDKPayV3ErrorCode::IAS_SUCCESS) return;
    try {
        nlohmann::ordered_json record = {{"platform", platform.value_or("")},
                                         {"platformOrderID", platformOrderID.value_or("")},
                                         {"thirdOrderID", thirdOrderID.value_or("")}};
        // GOOGLE_PAY and HMS pass an empty time; the member is then left out of the record instead
        // of being sent empty.
        if (callbackTime && !IsBlank(*callbackTime)) record["callbackTime"] = *callbackTime;
        CallbackLog(UploadLogUtil::CN_PAY_SUCCESS, "IAS_SUCCESS",
                    record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                    platform.value_or(""));
    } catch (...) {
    }
}

}  // namespace Vyn
