// The payment facade's purchase: the pending-order check and its lock, the create-order request,
// the create reply with its pending entry, the hand-over to the store channel, and the cancels.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/Base64.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Auth/Login/AndroidLoginProxy.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Pay/AggregatePay.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

using Code = SDKPayV3ErrorCode;
using Provider = SDKPayV3Proxy::Provider;
using Utils::UploadLogUtil;

constexpr const char* kUnprocessed = "There is an unprocessed payment process, try again later.";
// Sent to the pay service as the reason when CheckLocalOrderList cancels a leftover order;
// kUnpaidReason below does the same for orders found by QueryNotVerifyOrder.
constexpr const char* kCancelReason = "Prevent the inability to create a new order and cancel the current order.";
constexpr const char* kUnpaidReason = "After queryNotVerifyOrder.";

// Held per engine. checkLock is true from the moment CheckLocalOrderList starts reading the
// pending orders until it has answered, which includes the wait for a cancel reply.
struct PurchaseState {
    explicit PurchaseState(Host::EngineContext&) {}
    bool checkLock = false;
};
Host::EngineLocal<PurchaseState> g_purchases;

// Does nothing when no host runs; _checkLockFlag then reads false, so the two agree.
void SetCheckLock(bool held) {
    if (PurchaseState* state = g_purchases.Get()) state->checkLock = held;
}

void LogLine(const std::string& line) {
    if (Utils::LogUtil::I()) CredentialText::Log(line);
}

std::string CodeName(Code code) {
    return Host::ToString(code);
}

std::string AnyText(const Host::Any& data) {
    return Network::Http::HeaderValueText(data, "");
}

// Keeps a missing body apart from an empty one: no text becomes an empty Any, while "" becomes an
// Any that holds an empty string.
Host::Any AnyOf(const std::optional<std::string>& data) {
    return data ? Host::Any(*data) : Host::Any();
}

// The message passes through Redact before the upload. Without an upload instance the call has no
// effect, so callers need no check of their own.
void KeyLog(const std::string& action, const std::string& message, const std::string& platform,
            const std::string& extension = {}) {
    if (auto uploads = UploadLogUtil::Instance())
        uploads->UploadKeyLogs(action, CredentialText::Redact(message), platform, extension);
}

void CallbackLog(const std::string& action, const std::string& code, const std::string& message,
                 const std::string& platform, const std::optional<std::string>& extension = std::nullopt) {
    if (auto uploads = UploadLogUtil::Instance())
        uploads->UploadCallback(action, code, CredentialText::Redact(message), platform, extension);
}

// A reply member as text: "" when missing or null.
std::string SafeGetString(const nlohmann::json& object, const char* key) {
    // Elements of a reply's order_list come through here unchecked, so a value that is not an
    // object has to give empty text too.
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it == object.end() ? std::string() : Utils::ValueText(*it).value_or("");
}

// Parses with exceptions off, so malformed text gives a discarded value instead of a throw.
// Missing text, "{" and "[1]" all end as an empty object, and callers then simply find no members.
nlohmann::json ParseObject(const std::optional<std::string>& text) {
    if (!text) return nlohmann::json::object();
    auto json = nlohmann::json::parse(*text, nullptr, false);
    return json.is_object() ? json : nlohmann::json::object();
}

// One purchase from BuyItem to its answer, which reaches the caller once.
struct Purchase {
    // Shared with the caller of BuyItem, not copied: the payment fields HandleCreateReply writes
    // are visible through the caller's pointer as well. Code past BuyItem's null check
    // dereferences it freely.
    std::shared_ptr<BuyItemInfo> info;
    SDKPayV3::BuyItemCallBack callBack;
    std::string productGroupName;
    std::string extension;
    // The provider the create request is made for. It stays empty until OnChecked sets it, except
    // in HandleBuyItem, which starts after that step and fills it from the info.
    std::string realProvider;
    // Set before the callback runs, so a callback that leads back into Report cannot be called
    // again. BuyItem also sets it to retire a purchase whose callback has passed to a new one.
    bool answered = false;

    // The first answer wins and later ones are dropped. Error handlers can therefore call it
    // without knowing how far the purchase got: if AggregatePay::GotoBrowser throws after success
    // was reported, the handler in OnCreated still logs, but its failure answer goes nowhere.
    void Report(Code code, const std::string& message, Host::Any data) {
        if (answered) return;
        answered = true;
        if (!callBack) return;
        // A throwing callback is contained here; otherwise it would land in the purchase's own
        // handlers and be logged as a failed order, and the uploads that follow Report would be
        // skipped.
        try {
            callBack(code, message, std::move(data));
        } catch (...) {
            Host::Log::Error("Exception in the buy item callback." + Host::CaughtException::Current().message);
        }
    }
    const std::string& ProviderName() const { return info->Provider; }
    // The Android channel's wallets keep the chosen pay type; a failed purchase clears it.
    void ClearPayExtraInfo() const {
        // Only the ANDROID provider has a pay type to clear, and only when the chosen one is
        // WECHAT or ALIPAY. For other providers this does nothing, so failure paths call it
        // unconditionally.
        const std::string real = info->Provider == Provider::ANDROID ? VynSdk::GetProviderFromCcn() : info->Provider;
        if (info->Provider == Provider::ANDROID && (real == Provider::WECHAT || real == Provider::ALIPAY))
            VynSdk::Call(VynSdk::Action::SetPayExtraInfo, std::string());
    }
};
using PurchasePtr = std::shared_ptr<Purchase>;

void HandleCreateReply(const PurchasePtr& p, const std::optional<std::string>& data);

// Receives the reply of the create request. The success flag only decides whether the body is
// worth reading; whether an order exists is settled in HandleCreateReply by its order_id.
// Exceptions from that function end in the handler below and become an unknown-error answer,
// unless the purchase was answered before.
void OnCreated(const PurchasePtr& p, bool success, const std::string& message, const std::optional<std::string>& data) {
    const BuyItemInfo& info = *p->info;
    const std::string dataText = data.value_or("");
    try {
        LogLine(
            Host::Format("Finish create order after check local order list.success={0} message={1} realProvider={2}",
                         success, message, p->realProvider));
        KeyLog(UploadLogUtil::SdkCreateOrderCallback,
               Host::Format("success: {0}, message: {1}, data: {2}", success, message, dataText), info.Provider);
        if (success) {
            LogLine("Finish request create order.realProvider=" + p->realProvider);
            HandleCreateReply(p, data);
            return;
        }
        // Cleared before Report: the caller may start another purchase from its callback, and a
        // later clear could wipe the pay type chosen for that one.
        p->ClearPayExtraInfo();
        const std::string text =
            Host::Format("Fail create VYN order.message={0} data={1} info={2}", message, dataText, info.ToString());
        LogLine(text);
        p->Report(Code::IAS_ERROR_CREATE_ORDER_FAILURE, text, AnyOf(data));
        CallbackLog(UploadLogUtil::CN_VYN_BUY, CodeName(Code::IAS_ERROR_CREATE_ORDER_FAILURE), text, info.Provider);
        KeyLog(UploadLogUtil::SdkCreateOrderCallback, "msg: " + text, info.Provider);
    } catch (...) {
        p->ClearPayExtraInfo();
        const std::string text =
            Host::Format("Exception create VYN order. e={0} message={1} stackTrace={2} data={3} info={4}",
                         Host::CaughtException::Current().message, message, "", dataText, info.ToString());
        LogLine(text);
        p->Report(Code::IAS_ERROR_UNKNOWN_ERROR, text, Host::Any());
        CallbackLog(UploadLogUtil::CN_VYN_BUY, CodeName(Code::IAS_ERROR_UNKNOWN_ERROR), text, info.Provider);
        KeyLog(UploadLogUtil::SdkCreateOrderCallback, "msg: " + text, info.Provider);
    }
}

// Runs the create request; a failure before it was sent answers the purchase with its text.
Host::Task<void> RunCreateOrder(PurchasePtr p) {
    // The reference stays valid across the co_await because p is a by-value parameter and lives in
    // the coroutine frame.
    const BuyItemInfo& info = *p->info;
    try {
        const auto config = SDKPayV3::CurrentPayConfig();
        Host::Task<void> create = SDKPayV3::CreateOrder(
            info.ClientID, info.AccountID, info.ServerID, p->realProvider, info.PayToken, info.ProductID, info.Quantity,
            info.ShopProductKey,
            [p](bool success, const std::string& message, const std::optional<std::string>& data) {
                OnCreated(p, success, message, data);
            },
            info.CPProduct, info.CharacterID, info.ExtensionInfo, config ? config->PayEnvironment : std::string(),
            info.UrlScheme, info.CountryCode, p->productGroupName, info.H5CustomUrl);
        // Completes once CreateOrder has handed the request to Post, not when the reply is in; the
        // reply goes to the lambda above. What arrives in the handler below is, for example, the
        // missing return address from CreateChannelExtInfo or an exception from a channel's hook.
        co_await create;
    } catch (...) {
        const std::string text = Host::CaughtException::Current().message;
        LogLine("Fail create order before sending it.e=" + text);
        p->Report(Code::IAS_ERROR_CREATE_ORDER_FAILURE, text, std::string());
        CallbackLog(UploadLogUtil::CN_VYN_BUY, CodeName(Code::IAS_ERROR_CREATE_ORDER_FAILURE), text, p->info->Provider);
    }
}

// Takes the answer of CheckLocalOrderList and, on success, starts the create request. It runs
// while the check lock is still held, and it catches what its steps throw so that control returns
// to the check, which releases the lock afterwards.
void OnChecked(const PurchasePtr& p, Code code, const std::string& message, const Host::Any& data) {
    const BuyItemInfo& info = *p->info;
    try {
        // A leftover order that could not be cancelled stops the new purchase here, before any
        // create request is made.
        if (code != Code::IAS_SUCCESS) {
            p->ClearPayExtraInfo();
            const std::string text = "Cancel order failure, can not create new order. msg=" + message;
            LogLine(text);
            p->Report(Code::IAS_ERROR_CREATE_ORDER_FAILURE, text, data);
            CallbackLog(UploadLogUtil::CN_VYN_BUY, CodeName(Code::IAS_ERROR_CREATE_ORDER_FAILURE), text, info.Provider);
            KeyLog(UploadLogUtil::SDKPayV3BuyItem, "msg: " + text, info.Provider);
            return;
        }
        LogLine("To create order after check local order list.");
        // An ANDROID purchase creates its order under the provider chosen on the Android side,
        // whereas HandleCreateReply later looks up the channel by info.Provider. For other
        // providers the two names are the same.
        p->realProvider = info.Provider == Provider::ANDROID ? VynSdk::GetProviderFromCcn() : info.Provider;
        LogLine("buy item realProvider: " + p->realProvider);
        // Nobody awaits this task, so a failure can reach the caller only through Report;
        // RunCreateOrder catches its exceptions for that reason.
        RunCreateOrder(p).Forget();
    } catch (...) {
        const std::string e = Host::CaughtException::Current().message;
        LogLine(Host::Format("CheckLocalOrderList callback exception: {0} c_code: {1} c_msg: {2} c_data: {3}", e,
                             CodeName(code), message, AnyText(data)));
        p->Report(Code::IAS_ERROR_CREATE_ORDER_FAILURE, e, std::string());
        const std::string detail = Host::Format(
            "CheckLocalOrderList callback exception.exception={0} extension={1} "
            "ProductID={2}",
            e, p->extension, info.ProductID);
        CallbackLog(UploadLogUtil::CN_VYN_BUY, "BuyItem", detail, info.Provider);
        KeyLog(UploadLogUtil::SDKPayV3BuyItem, "create order failure, " + detail, info.Provider);
    }
}

// Passes the store channel's result to the caller. If a channel answers twice, the caller hears
// the first answer only, but the pay log and the uploads are written for both.
void OnChannelAnswer(const PurchasePtr& p, const std::string& orderID, const std::string& realProvider, Code code,
                     const std::string& message, const Host::Any& data) {
    const std::string name = CodeName(code);
    const std::string dataText = AnyText(data);
    KeyLog(UploadLogUtil::SdkPayBuyItemCallback,
           Host::Format("ThirdChannelBuy code={0},msg={1},data={2} ", name, message, dataText),
           "rp=" + realProvider + ",orderID=" + orderID);
    p->Report(code, message, data);
    SDKPayV3::SendPayLog(code, realProvider, orderID, data);
    // Only failures are uploaded as channel callbacks; a success is already covered by the key log
    // and SendPayLog above.
    if (code != Code::IAS_SUCCESS)
        CallbackLog(UploadLogUtil::CN_CHANNEL_BUY, name,
                    "provider=" + p->info->Provider + ",third_message=" + message + ", orderID=" + orderID,
                    realProvider, dataText);
}

// Turns the create reply into a started payment: check the order id, settle the provider, save the
// pending entry, then call the channel. The order of these steps matters, because the entry needs
// the id and the payment fields, and the channel may take money once it is called. Both OnCreated
// and HandleBuyItem enter here.
void HandleCreateReply(const PurchasePtr& p, const std::optional<std::string>& data) {
    BuyItemInfo& info = *p->info;
    const std::string dataText = data.value_or("");
    KeyLog(UploadLogUtil::SdkPayBuyItem, info.ToString(), info.Provider);
    const nlohmann::json reply = ParseObject(data);
    const std::string orderID = SafeGetString(reply, "order_id");
    // An id shorter than two characters counts as no order: a missing or null order_id reads as ""
    // and is refused, and so is "0", while "10" passes.
    if (orderID.size() < 2) {
        const std::string error = SafeGetString(reply, "error_msg");
        // The service refuses a new order while an old one is unpaid, which is recognised by this
        // piece of its message. The old orders are looked up and cancelled in the background; the
        // present purchase still fails below with a request to try again later, and does not wait
        // for the cancels.
        if (error.find("already has unpaid") != std::string::npos) {
            const std::string provider =
                info.Provider == Provider::ANDROID ? VynSdk::GetProviderFromCcn() : info.Provider;
            // The callback captures nothing, so it does not depend on this purchase, which has
            // been answered by the code below whether or not the query brings anything.
            SDKPayV3::QueryNotVerifyOrder(info.ClientID, info.AccountID, info.ServerID, provider,
                                          [](bool success, const std::string&, const std::optional<std::string>& body) {
                                              if (!success || !body) return;
                                              const nlohmann::json unpaid = ParseObject(body);
                                              const auto list = unpaid.find("order_list");
                                              // A reply without an order_list array means there is
                                              // nothing to cancel; iterating over a missing member
                                              // would be invalid.
                                              if (list == unpaid.end() || !list->is_array()) return;
                                              for (const auto& order : *list) {
                                                  const std::string id = SafeGetString(order, "order_id");
                                                  if (order.is_object() && order.contains("order_id"))
                                                      SDKPayV3::CancelOrder(id, nullptr, kUnpaidReason);
                                              }
                                          });
        }
        const std::string text = "Create order failed, try again later, message: " + error;
        p->Report(Code::IAS_ERROR_UNKNOWN_ERROR, text, AnyOf(data));
        CallbackLog(UploadLogUtil::CN_VYN_BUY, CodeName(Code::IAS_ERROR_UNKNOWN_ERROR), text, info.Provider);
        KeyLog(UploadLogUtil::SDKPayV3BuyItem, "msg: " + text, info.Provider, "data: " + dataText);
        return;
    }

    // Stays empty unless this is an ANDROID purchase on a channel that is not domestic, and an
    // empty value makes info.Provider the effective provider below.
    std::string global;
    if (info.Provider == Provider::ANDROID && !VynSdk::IsDomesticChannel())
        global = GlobalSDK::Instance().GetGlobalPayProvider();
    // This local value is separate from p->realProvider: it names the provider in the pay logs
    // after the order exists. With ANDROID and a global provider of GOOGLE_CHANNEL_PAY it becomes
    // GOOGLE_PAY; with ANDROID and no global provider it stays ANDROID.
    std::string realProvider = !Host::TextUtil::IsNullOrWhiteSpace(global) ? global : info.Provider;
    if (realProvider == Provider::GOOGLE_CHANNEL_PAY) realProvider = Provider::GOOGLE_PAY;
    LogLine("Handle buy item.provider=" + info.Provider + " globalPayProvider=" + global +
            " realProvider=" + realProvider);

    // Aggregate payments continue in the browser, with no pending entry and no channel call.
    // Success here means only that the order was created; the order id is the answer's data, and
    // the payment itself is still to come.
    if (info.Provider == Provider::AGGREGATE || global == Provider::AGGREGATE) {
        p->Report(Code::IAS_SUCCESS, "create order success", orderID);
        AggregatePay::GotoBrowser(info, orderID);
        return;
    }
    // Written into the info before the next step, since PutPendingOrder and the channel's Buy both
    // receive their payment details through it.
    info.PaymentURL = SafeGetString(reply, "payment_url");
    info.PrepayInfo = SafeGetString(reply, "prepay_info");
    info.OrderUUID = SafeGetString(reply, "order_uuid");
    if (!SDKPayV3::PutPendingOrder(orderID, info)) {
        // Without its pending entry a paid order could not be recovered after a crash: the store is
        // not asked, and the order goes back to the pay service.
        const std::string text = "Fail save pending order, the purchase is not started. orderID=" + orderID;
        LogLine(text);
        // No callback is given, because this purchase fails whatever becomes of the cancel.
        SDKPayV3::CancelOrder(orderID, nullptr, "pending order not saved");
        p->Report(Code::IAS_ERROR_CREATE_ORDER_FAILURE, text, AnyOf(data));
        CallbackLog(UploadLogUtil::CN_VYN_BUY, CodeName(Code::IAS_ERROR_CREATE_ORDER_FAILURE), text, info.Provider);
        KeyLog(UploadLogUtil::SDKPayV3BuyItem, "msg: " + text, info.Provider);
        return;
    }

    if (const auto channel = SDKPayV3Proxy::P(info.Provider)) {
        // The lambda holds p, which keeps the purchase and its callback alive until the channel
        // answers. The reply text goes along whole as the extension, so a channel can read members
        // that are not copied into the info.
        channel->Buy(
            info, orderID,
            [p, orderID, realProvider](Code code, const std::string& message, Host::Any answer) {
                OnChannelAnswer(p, orderID, realProvider, code, message, answer);
            },
            Host::Any(dataText));
        return;
    }
    // By now the order exists at the service and its entry is saved, so the pay log can name the
    // order id even though no store was asked.
    SDKPayV3::SendPayLog(Code::PAY_CP_CHANNEL_NOT_EXIST, realProvider, orderID, std::string());
    p->Report(Code::PAY_CP_CHANNEL_NOT_EXIST, info.Provider + " channel not exist! ", AnyOf(data));
    KeyLog(UploadLogUtil::SDKPayV3BuyItem, info.Provider + " channel not exist!", info.Provider, "data: " + dataText);
}

// The result becomes the last piece of the aggregate return address, where trailing '=' signs are
// not wanted. For example, "{}" encodes to "e30=" and is returned as "e30".
std::string Base64WithoutPadding(const std::string& text) {
    std::string encoded = Host::Base64::Encode(text);
    while (encoded.ends_with('=')) encoded.pop_back();
    return encoded;
}

}  // namespace

bool SDKPayV3::_checkLockFlag() {
    const PurchaseState* state = g_purchases.Get();
    return state && state->checkLock;
}

// Works through a row of gates: missing info, calls too close together, pay-type selection, then
// the check of leftover orders. A gate that refuses answers through the callback and returns;
// there is no return value. The order itself is created later, from OnChecked.
void SDKPayV3::BuyItem(std::shared_ptr<BuyItemInfo> info, BuyItemCallBack callBack, const std::string& productGroupName,
                       const std::string& extension) {
    // The callback moves into the purchase, so from here on answers go through Report, which keeps
    // them to one.
    auto p = std::make_shared<Purchase>(Purchase{info, std::move(callBack), productGroupName, extension, {}, false});
    // Taken before the try block because the handler at the end needs it as well, even when info
    // is null.
    const std::string provider = info ? info->Provider : std::string();
    try {
        if (!info) {
            const std::string line = "Fail buy item while buy item info is null.";
            LogLine(line);
            p->Report(Code::IAS_ERROR_MISSING_PARAMETER, "Buy item info is null.", std::string());
            KeyLog(UploadLogUtil::SDKPayV3BuyItem, line, provider);
            return;
        }
        const std::string about =
            "productID=" + info->ProductID + " price=" + info->Price + " provider=" + info->Provider;
        // The key contains the provider, so a quick second call is refused only for the same
        // provider; a purchase through another one has its own key.
        if (Utils::CommonUtil::IsApiInvokedTooQuick("PAY_V3_BuyItem_" + info->Provider, 300)) {
            LogLine("Fail buy item while invoke too quick." + about);
            p->Report(Code::IAS_IN_PROGRESS, Utils::GlobalUtil::sApiRequestInProgress, std::string());
            KeyLog(UploadLogUtil::SDKPayV3BuyItem, Utils::GlobalUtil::sApiRequestInProgress, provider);
            return;
        }
        LogLine("Buy item." + about);
        KeyLog(UploadLogUtil::CpPayBuyItem, Host::Format("info={0}", info->ToString()), provider);
        CallbackLog(UploadLogUtil::CN_VYN_BUY, "BuyItem",
                    "Start BuyItem.productGroupName=" + productGroupName + " extension=" + extension +
                        " ProductID=" + info->ProductID,
                    provider);

        // The Android channel's own pay-type selection comes first; the purchase starts again once
        // a pay type was chosen.
        const auto android = SDKPayV3Proxy::P(Provider::ANDROID);
        // "internal" means no pay type has been chosen yet. The restarted purchase tests this
        // again, so selection must have changed the provider by then, or it is started once more.
        if (info->Provider == Provider::ANDROID && android && VynSdk::GetProviderFromCcn() == "internal") {
            // The certification info is consulted only where certification is needed. A player who
            // needs it and is not an adult gets the tips and an error, and no order is created.
            if (!AndroidLoginProxy::IsNeedCertification() || SDKAuth::GetCertificationInfo().IsAdult) {
                LogLine("start select pay type");
                // The order id is empty because no order exists yet: this call only lets the user
                // choose. The call that pays is the one in HandleCreateReply, with a real id.
                android->Buy(
                    *info, std::string(),
                    [p](Code code, const std::string& message, Host::Any data) {
                        LogLine(Host::Format("select pay type success, code: {0}, msg: {1}, data: {2}", CodeName(code),
                                             message, AnyText(data)));
                        if (code == Code::IAS_SUCCESS) {
                            // The new purchase gets a copy of the callback and will answer it.
                            // Without this mark, a late failure from the selection could answer
                            // the caller through the old purchase as well.
                            p->answered = true;
                            BuyItem(p->info, p->callBack, p->productGroupName, p->extension);
                            return;
                        }
                        p->Report(code, message, std::move(data));
                    },
                    extension);
            } else {
                InternalSDK::ShowMinorsPayTips();
                p->Report(Code::IAS_ERROR_UNKNOWN_ERROR, "minors cannot pay", std::string());
            }
            return;
        }
        // Answers at once or after a cancel request has come back; the lambda keeps the purchase
        // alive for the second case.
        CheckLocalOrderList(
            [p](Code code, const std::string& message, Host::Any data) { OnChecked(p, code, message, data); });
    } catch (...) {
        // Catches what is thrown on the way to the check. If the caller has already been answered,
        // Report drops this failure and only the logs record it.
        const std::string e = Host::CaughtException::Current().message;
        LogLine(Host::Format("CheckLocalOrderList inner exception: {0}", e));
        p->Report(Code::IAS_ERROR_CREATE_ORDER_FAILURE, e, std::string());
        CallbackLog(UploadLogUtil::CN_VYN_BUY, "BuyItem",
                    Host::Format("CheckLocalOrderList inner exception.exception={0} extension={1} ProductID={2}", e,
                                 extension, info ? info->ProductID : std::string()),
                    provider);
        KeyLog(UploadLogUtil::SDKPayV3BuyItem,
               Host::Format("create order failure, CheckLocalOrderList inner exception: {0}", e), provider);
    }
}

// Makes sure no open order stands in the way of a new one, cancelling at most one per call.
// Success means the purchase may go on. The lock is held from the first read to the end of the
// answer, so a second check started meanwhile is refused instead of cancelling the same order
// twice.
void SDKPayV3::CheckLocalOrderList(GeneralCallback callback) {
    // Accepts an empty callback. It holds its own copy of the callback, since the cancel reply may
    // arrive after this function has returned.
    auto answer = [callback](Code code, const std::string& message, Host::Any data) {
        if (callback) callback(code, message, std::move(data));
    };
    LogLine("CheckLocalOrderList");
    // Refuses without touching the lock, which belongs to the check still in progress.
    if (_checkLockFlag()) {
        LogLine(kUnprocessed);
        answer(Code::IAS_ERROR_UNKNOWN_ERROR, kUnprocessed, std::string());
        return;
    }
    // From here on, each way out has to release the lock, or later purchases would be refused as
    // unprocessed.
    SetCheckLock(true);
    OrderDict dict;
    std::string candidate;
    try {
        dict = GetOrderDict();
        // The last open entry wins. With A "0", B "1" and C "0", the candidate is C; once C is
        // marked "1", the next check picks A. The comparison is with the text "0", so a numeric 0
        // or a missing member does not count as open.
        for (auto it = dict.begin(); it != dict.end(); ++it)
            if (it->is_object() && it->value(ORDER_CANCEL, nlohmann::ordered_json()) == "0") candidate = it.key();
    } catch (...) {
        // Nothing may keep the lock held: the check ends here, as a failure.
        SetCheckLock(false);
        const std::string e = Host::CaughtException::Current().message;
        LogLine("Fail check local order list.e=" + e);
        answer(Code::IAS_ERROR_UNKNOWN_ERROR, e, std::string());
        return;
    }
    if (dict.empty()) {
        LogLine("Local order is empty.");
        // The purchase continues inside this call, under the lock; the release comes after it.
        answer(Code::IAS_SUCCESS, "Local order is empty.", std::string());
        SetCheckLock(false);
        return;
    }
    if (!candidate.empty()) {
        LogLine("start cancel order.");
        // The lock stays held while the request is under way and is released in the callback, not
        // at the return below.
        CancelOrder(
            candidate,
            [answer, candidate](bool success, const std::string& message, const std::optional<std::string>& data) {
                LogLine(Host::Format("cancel order callback...{0} {1} {2}", success, message, data.value_or("")));
                if (success) {
                    LogLine("Delete canceled order while check local order list." + candidate);
                    // Marked as cancelled before the answer, so the entry is no longer a candidate
                    // once the new purchase goes on. It stays in the file until it expires.
                    DeleteOrder(candidate);
                    answer(Code::IAS_SUCCESS, "Success", std::string());
                } else {
                    // The entry keeps its "0", so the next check tries to cancel the same order
                    // again.
                    answer(Code::IAS_ERROR_CANCEL_ORDER_FAILURE, "fail cancel order.msg=" + message, AnyOf(data));
                }
                SetCheckLock(false);
            },
            kCancelReason);
        return;
    }
    LogLine("no order can cancel.");
    answer(Code::IAS_SUCCESS, std::string(), std::string());
    SetCheckLock(false);
    try {
        // Old entries are dropped only on this path, where none is open. The answer has already
        // been given, so a failure is logged and does not affect the purchase.
        RemoveExpiredOrder(&dict, 3);
    } catch (...) {
        LogLine("Fail remove expired order.e=" + Host::CaughtException::Current().message);
    }
}

// Enters the flow at the create reply, for a caller that already has one: no check of leftover
// orders and no create request take place. With a null info it returns without calling the
// callback.
void SDKPayV3::HandleBuyItem(const std::optional<std::string>& data, std::shared_ptr<BuyItemInfo> info,
                             BuyItemCallBack callBack, const std::string& extension) {
    if (!info) return;
    auto p = std::make_shared<Purchase>(Purchase{info, std::move(callBack), {}, extension, info->Provider, false});
    HandleCreateReply(p, data);
}

// Tells the service only; the pending-order file is not changed here. A caller that wants the
// entry marked does so with DeleteOrder after a successful reply, as HandleCancelOrder and
// CheckLocalOrderList do.
void SDKPayV3::CancelOrder(const std::string& OrderID, SDKPayV3CallBack CallBack, const std::string& Reason) {
    auto params = std::make_shared<Params>();
    (*params)["order_id"] = OrderID;
    (*params)["reason"] = Reason;
    Post("/cancel/clientorder", params, std::move(CallBack));
}

void SDKPayV3::HandleCancelOrder(const std::string& orderID, const std::string& reason,
                                 SDKPayV3Proxy::CancelOrderCallBack callBack) {
    CancelOrder(
        orderID,
        [orderID, callBack = std::move(callBack)](bool success, const std::string&, const std::optional<std::string>&) {
            // Only a confirmed cancel marks the entry; after a failure it stays open, and a later
            // check can find it again. The mark comes before the callback, so the callback already
            // sees the updated file.
            if (success) DeleteOrder(orderID);
            if (callBack) callBack(success);
        },
        reason);
}

void SDKPayV3::QueryNotVerifyOrder(const std::string& ClientID, const std::string& AccountID,
                                   const std::string& ServerID, const std::string& Provider,
                                   SDKPayV3CallBack CallBack) {
    auto params = std::make_shared<Params>();
    (*params)["client_id"] = ClientID;
    (*params)["account_id"] = AccountID;
    (*params)["server_id"] = ServerID;
    (*params)["provider"] = Provider;
    // A registered channel that implements the optional interface may change the parameters before
    // they are sent; other channels fail the cast and are skipped. The shared pointer keeps the
    // channel alive during the call.
    if (const auto channel = SDKPayV3Proxy::P(Provider))
        if (auto* hook = dynamic_cast<IBeforeQueryNotVerifyOrder*>(channel.get()))
            hook->BeforeQueryNotVerifyOrder(*params);
    // Built after the hook, so the log line shows the parameters in the form they are sent. This
    // object serves the log alone; the request uses params.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *params) json[key] = AnyText(value);
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw, and a log line would then stop the query.
    LogLine("Request GET QueryNotVerifyOrder." +
            json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    Get("/unpaid/clientorder", params, std::move(CallBack));
}

// A coroutine that can suspend before the request is sent, so it takes its arguments by value:
// references to a caller's temporaries could dangle after the first co_await. Exceptions pass to
// whoever awaits the task.
Host::Task<void> SDKPayV3::CreateOrder(std::string ClientID, std::string AccountID, std::string ServerID,
                                       std::string Provider, std::string PayToken, std::string ProductID,
                                       std::string Quantity, std::string ShopProductKey, SDKPayV3CallBack CallBack,
                                       std::string CPProduct, std::string CharacterID, std::string ExtensionInfo,
                                       std::string env, std::string UrlScheme, std::string CountryCode,
                                       std::string productGroupName, std::string h5ReturnUrl) {
    // The pay token is written as *** in this upload, while the request parameters below carry the
    // real one. Keep it that way when adding fields.
    KeyLog(UploadLogUtil::SdkCreateOrder,
           "ClientID: " + ClientID + ", AccountID: " + AccountID + ", ServerID: " + ServerID +
               ", Provider: " + Provider + ", PayToken: ***, ProductID: " + ProductID + " ,Quantity: " + Quantity +
               ", ShopProductKey: " + ShopProductKey + ", CPProduct: " + CPProduct + ", CharacterID: " + CharacterID +
               ", ExtensionInfo: " + ExtensionInfo + ", env: " + env + ", CountryCode: " + CountryCode +
               ", UrlScheme: " + UrlScheme + ", productGroupName: " + productGroupName,
           Provider);
    // Post receives the shared pointer and LogPosted still reads the map afterwards, so the map is
    // not moved away.
    auto params = std::make_shared<Params>();
    (*params)["client_id"] = ClientID;
    (*params)["account_id"] = AccountID;
    (*params)["server_id"] = ServerID;
    (*params)["provider"] = Provider;
    (*params)["pay_token"] = PayToken;
    (*params)["product_id"] = ProductID;
    (*params)["quantity"] = Quantity;
    (*params)["shop_product_key"] = Host::TextUtil::IsNullOrWhiteSpace(ShopProductKey) ? std::string() : ShopProductKey;
    (*params)["cp_product"] = CPProduct;
    (*params)["character_id"] = CharacterID;
    (*params)["ext_info"] = ExtensionInfo;
    (*params)["env"] = env;
    // May suspend for the country lookup, and throws when an aggregate payment has no return
    // address; in that case nothing has been posted.
    Host::Task<std::string> extTask = CreateChannelExtInfo(Provider, UrlScheme, CountryCode, h5ReturnUrl);
    const std::string channelExtInfo = co_await extTask;
    (*params)["channel_ext_info"] = channelExtInfo;
    (*params)["user_ip"] = Utils::CommonUtil::GetIP();
    (*params)["goods_group_name"] = productGroupName;
    // Looked up by the provider the order is created for. In an ANDROID purchase that is the one
    // chosen on the Android side, so the hook below belongs to that channel and not to the ANDROID
    // one.
    const auto channel = SDKPayV3Proxy::P(Provider);
    // The qualified name is needed because the parameter Provider hides the type of that name.
    if (Provider == SDKPayV3Proxy::Provider::FLEXION) {
        LogLine("GetExtraParams");
        if (channel) {
            const std::string extra = channel->GetExtraParams();
            LogLine("extraParams: " + extra);
            (*params)["payment_channel"] = extra;
        }
    }
    // Casting a null channel gives null, so a missing channel needs no separate test. The hook
    // runs last and can therefore override any parameter set above.
    if (auto* hook = dynamic_cast<IBeforeCreateOrder*>(channel.get())) hook->BeforeCreateOrder(*params);
    Post("/clientorder/create", params, std::move(CallBack));
    LogPosted("create order", *params);
}

// Gives the provider-specific part of the create request as JSON text: a bundle id for CATAPPULT,
// return address and account details for AGGREGATE, and empty text for the rest.
Host::Task<std::string> SDKPayV3::CreateChannelExtInfo(std::string provider, std::string urlScheme,
                                                       std::string countryCode, std::string h5ReturnUrl) {
    if (provider == Provider::CATAPPULT)
        co_return nlohmann::ordered_json{{"bundle_id", Utils::CommonUtil::GetBundleId()}}.dump();
    if (provider != Provider::AGGREGATE) co_return std::string();
    std::string address = Host::TextUtil::Trim(h5ReturnUrl);
    // The address passed with the purchase has priority over the configured one. Both are trimmed
    // first, so an address of blanks counts as missing.
    if (address.empty()) address = Host::TextUtil::Trim(PayConfig::PayH5ReturnUrl());
    // Reaches the caller of BuyItem as a create-order failure, through the handler in
    // RunCreateOrder.
    if (address.empty()) throw std::runtime_error("No return address for the aggregate payment.");
    std::string country = countryCode;
    if (Host::TextUtil::IsNullOrWhiteSpace(country)) {
        Host::Task<std::optional<std::string>> lookup = GetCountryCodeViaIP();
        const std::optional<std::string> found = co_await lookup;
        // A lookup that finds nothing leaves the country empty, and the order is still created.
        country = found.value_or("");
    }
    nlohmann::ordered_json inner = nlohmann::ordered_json::object();
    inner["lang"] = AggregatePay::GetCurrentLanguage();
    inner["url_scheme"] = urlScheme;
    std::string innerText = inner.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!Host::TextUtil::IsNullOrWhiteSpace(innerText)) innerText = Base64WithoutPadding(innerText);
    // May be null; the account members are then sent as empty strings, so the object has the same
    // keys either way.
    const auto account = SDKAuth::AuthResultInfo();
    nlohmann::ordered_json ext = nlohmann::ordered_json::object();
    // Exactly one slash joins the two parts: with the encoded text "e30", an address ending in
    // "pay" and one ending in "pay/" both end in "pay/e30".
    ext["return_url"] = address + (address.ends_with('/') ? "" : "/") + innerText;
    ext["country_code"] = country;
    ext["account_email"] = account ? account->account_email : std::string();
    ext["acc_create_at"] = account ? account->acc_create_at : std::string();
    ext["account_phone"] = account ? account->GetAccountPhoneNumber().value_or("") : std::string();
    co_return ext.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Vyn
