// The payment facade's product lists: the pay service's catalogue merged with the store's prices.
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Pay/AggregatePay.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Code = SDKPayV3ErrorCode;
using Entry = nlohmann::ordered_json;
using Utils::UploadLogUtil;

void LogLine(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string AnyText(const Host::Any& data) {
    return Network::Http::HeaderValueText(data, "");
}

void KeyLog(const std::string& action, const std::string& message, const std::string& platform,
            const std::string& extension = {}) {
    if (auto uploads = UploadLogUtil::Instance()) uploads->UploadKeyLogs(action, message, platform, extension);
}

void CallbackLog(const std::string& action, const std::string& code, const std::string& message,
                 const std::string& platform, const std::optional<std::string>& extension = std::nullopt) {
    if (auto uploads = UploadLogUtil::Instance()) uploads->UploadCallback(action, code, message, platform, extension);
}

std::string Text(const Entry& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? std::string() : Utils::ValueText(*it).value_or("");
}

std::string CharacterId() {
    V3SDKManager* hub = V3SDKManager::Instance();
    return hub ? hub->CharacterInfo().CharacterId : std::string();
}

void Answer(const SDKPayV3::ProductListCallBack& callBack, Code code, const std::string& message,
            SDKPayV3::ProductEntries list) {
    if (!callBack) return;
    try {
        callBack(code, message, std::move(list));
    } catch (...) {
        Host::Log::Error("Exception in the product list callback." + Host::CaughtException::Current().message);
    }
}

// The catalogue reply of the first road, read into the ids to ask and their entries.
void OnBuyList(const std::string& provider, const SDKPayV3::ProductListCallBack& callBack, const Host::Any& extension,
               bool success, const std::string& message, const std::optional<std::string>& data) {
    const std::string character = CharacterId();
    const std::string dataText = data.value_or("");
    KeyLog(
        UploadLogUtil::SdkPayGetBuyListCallback,
        Host::Format("success: {0}, message: {1}, characterId：{2}，data: {3}", success, message, character, dataText),
        provider);
    CallbackLog("sdk_pay_get_buy_list_callback", "GetBuyListCallback",
                Host::Format("success: {0}, message: {1}, characterId：{2}", success, message, character), provider,
                nlohmann::json(dataText).dump());
    auto fail = [&](Code code, const std::string& text) {
        LogLine(text);
        Answer(callBack, code, text, std::nullopt);
        CallbackLog("vyn_gpl", Host::ToString(code), text, provider);
        KeyLog(UploadLogUtil::SdkPayGetBuyListCallback, "msg: " + text, provider);
    };
    if (!success) {
        fail(Code::IAS_ERROR_UNKNOWN_ERROR,
             Host::Format("Get VYN product list failed! msg:{0}, data:{1} characterId:{2}", message, dataText,
                          character));
        return;
    }
    const std::string jsonError = Host::Format("Get VYN product list is json error! msg:{0}, characterId:{1} data:{2}",
                                               message, character, dataText);
    try {
        const auto reply = nlohmann::json::parse(dataText, nullptr, false);
        if (Host::TextUtil::IsNullOrWhiteSpace(dataText) || !reply.is_object())
            return fail(Code::IAS_ERROR_JSON_ERROR, jsonError);
        if (!reply.contains("buy_list")) throw std::invalid_argument("the reply has no \"buy_list\"");
        const auto& buyList = reply["buy_list"];
        if (!buyList.is_array()) return fail(Code::IAS_ERROR_JSON_ERROR, jsonError);
        if (buyList.empty())
            return fail(Code::IAS_ERROR_JSON_ERROR,
                        Host::Format("Get VYN product list is empty! msg:{0}, characterId:{1} data:{2}", message,
                                     character, dataText));
        auto products = std::make_shared<Entry>(Entry::object());
        VynProductList::TakeEntries(buyList, *products);
        if (provider == SDKPayV3Proxy::Provider::IOS) {
            if (!reply.contains("subscription_buy_list"))
                throw std::invalid_argument("the reply has no \"subscription_buy_list\"");
            const auto& subscriptions = reply["subscription_buy_list"];
            if (subscriptions.is_array()) VynProductList::TakeEntries(subscriptions, *products);
        }
        if (provider == SDKPayV3Proxy::Provider::AGGREGATE) {
            AggregatePay::SetProductList(buyList);
            std::vector<Entry> raw(buyList.begin(), buyList.end());
            Answer(callBack, Code::IAS_SUCCESS, message, std::move(raw));
            return;
        }
        std::vector<std::string> ids;
        for (auto it = products->begin(); it != products->end(); ++it) ids.push_back(it.key());
        if (ids.empty())
            return fail(Code::IAS_ERROR_UNKNOWN_ERROR,
                        Host::Format("Get VYN product list is empty! msg:{0}, characterId：{1}, data:{2}", message,
                                     character, dataText));
        SDKPayV3::Handle3rdGetProductList(
            provider, ids, products,
            [callBack, data](Code code, const std::string& storeMessage, SDKPayV3::ProductEntries list) {
                if (list) {
                    const auto parsed = VynProductList::Parse(data);
                    if (parsed.list)
                        for (Entry& entry : *list) SDKPayV3::TryInflateProductPrice(entry, *parsed.list);
                }
                Answer(callBack, code, storeMessage, std::move(list));
            },
            extension);
    } catch (...) {
        fail(Code::IAS_ERROR_JSON_ERROR,
             Host::Format("Exception get VYN product list is json error! e:{0}, characterId:{1} data:{2}",
                          Host::CaughtException::Current().message, character, dataText));
    }
}

}  // namespace

void SDKPayV3::GetBuyList(const std::string& ClientID, const std::string& Provider, SDKPayV3CallBack CallBack,
                          const std::string& UserID, const std::string& productGroupName,
                          const std::string& countryCode) {
    KeyLog(UploadLogUtil::SdkPayGetBuyList, "ClientID: " + ClientID + ", Provider: " + Provider, Provider);
    auto params = std::make_shared<Params>();
    (*params)["client_id"] = ClientID;
    (*params)["provider"] = Provider;
    (*params)["user_id"] = UserID;
    (*params)["country_code"] = countryCode;
    (*params)["goods_group_name"] = productGroupName;
    if (const auto channel = SDKPayV3Proxy::P(Provider))
        if (auto* hook = dynamic_cast<IBeforeGetBuyList*>(channel.get())) hook->BeforeGetBuyList(*params);
    Get("/buylist", params, std::move(CallBack));
}

void SDKPayV3::GetProductList(const std::string& provider, ProductListCallBack callBack,
                              const std::string& productGroupName, const Host::Any& extension,
                              const std::string& countryCode) {
    try {
        KeyLog(UploadLogUtil::CpPayGetProductList, AnyText(extension), provider);
        if (!SDKPayV3Proxy::P(provider)) {
            const std::string notSupported = "Provider :" + provider + " not support!";
            Answer(callBack, Code::PAY_CP_CHANNEL_NOT_EXIST, notSupported, std::nullopt);
            KeyLog(UploadLogUtil::SDKPayV3GetProductList, Host::ToString(Code::PAY_CP_CHANNEL_NOT_EXIST), notSupported,
                   provider);
            return;
        }
        if (Utils::CommonUtil::IsApiInvokedTooQuick("PAY_V3_GetProductList_" + provider, 300)) {
            Answer(callBack, Code::IAS_IN_PROGRESS, Utils::GlobalUtil::sApiRequestInProgress, std::nullopt);
            KeyLog(UploadLogUtil::SDKPayV3GetProductList, Utils::GlobalUtil::sApiRequestInProgress, provider);
            return;
        }
        std::string sent = provider == SDKPayV3Proxy::Provider::ANDROID ? VynSdk::GetProviderFromCcn() : provider;
        if (sent == "internal" || !Host::TextUtil::IsNullOrWhiteSpace(productGroupName)) sent.clear();
        GetBuyList(
            SDKCore::ClientId(), sent,
            [provider, callBack, extension](bool success, const std::string& message,
                                            const std::optional<std::string>& data) {
                OnBuyList(provider, callBack, extension, success, message, data);
            },
            CharacterId(), productGroupName, countryCode);
    } catch (...) {
        Host::Log::Error("Exception get product list." + Host::CaughtException::Current().message);
    }
}

void SDKPayV3::Handle3rdGetProductList(const std::string& provider, const std::vector<std::string>& ids,
                                       std::shared_ptr<nlohmann::ordered_json> products, ProductListCallBack callback,
                                       const Host::Any& extension) {
    KeyLog(UploadLogUtil::SdkThirdProductList,
           Host::Format("Handle3rdGetProductList count={0} length={1}", ids.size(),
                        products ? static_cast<long long>(products->size()) : -1LL),
           provider);
    const auto channel = SDKPayV3Proxy::P(provider);
    if (!channel) return;
    try {
        channel->ProductList(
            ids,
            [provider, products, callback](Code code, const std::string& message, Host::Any data) {
                const std::string dataText = AnyText(data);
                CallbackLog("sdk_third_product_list_callback", Host::ToString(code), "third product list: ", provider,
                            nlohmann::json(dataText).dump());
                KeyLog(UploadLogUtil::SdkThirdProductListCallback,
                       Host::Format("code: {0}, message: {1}, data: {2}", Host::ToString(code), message, dataText),
                       provider);
                auto fail = [&](Code failCode, const std::string& text) {
                    LogLine(text);
                    Answer(callback, failCode, text, std::nullopt);
                    CallbackLog("channel_gpl", Host::ToString(failCode), text, provider);
                    KeyLog(UploadLogUtil::SdkThirdProductListCallback, "msg: " + text, provider);
                };
                if (code != Code::IAS_SUCCESS || !data.has_value() || dataText.empty())
                    return fail(code, Host::Format("Fail parse VYN 3rd product list. code={0} msg={1} data={2}",
                                                   Host::ToString(code), message, dataText));
                try {
                    const auto store = nlohmann::json::parse(dataText, nullptr, false);
                    if (!store.is_array()) throw std::invalid_argument("the store's answer is no JSON array");
                    std::vector<Entry> result;
                    for (const auto& item : store) {
                        if (!item.is_object() || !products) continue;
                        const auto it = products->find(Text(Entry(item), "product_id"));
                        if (it == products->end()) continue;
                        if (!it->is_object()) {
                            LogLine("Fail parse pay product data while productData is null.");
                            continue;
                        }
                        const Entry storeEntry(item);
                        for (const char* key : {"formatted_price", "discount_price", "price_country"})
                            (*it)[key] = Text(storeEntry, key);
                        result.push_back(*it);
                    }
                    KeyLog(UploadLogUtil::CpPayGetProductListCallback,
                           Host::Format("code: {0}, message: {1}, data: {2}", Host::ToString(code), message, dataText),
                           provider);
                    Answer(callback, Code::IAS_SUCCESS, message, std::move(result));
                } catch (...) {
                    fail(Code::IAS_ERROR_JSON_ERROR,
                         Host::Format("Exception parse VYN 3rd product list. e={0} msg={1} data={2}",
                                      Host::CaughtException::Current().message, message, dataText));
                }
            },
            extension);
    } catch (...) {
        const std::string text = Host::Format("Exception get VYN 3rd product list. e={0} provider={1}",
                                              Host::CaughtException::Current().message, provider);
        LogLine(text);
        Answer(callback, Code::IAS_ERROR_UNKNOWN_ERROR, text, std::nullopt);
        CallbackLog("channel_gpl", Host::ToString(Code::IAS_ERROR_UNKNOWN_ERROR), text, provider);
        KeyLog(UploadLogUtil::SDKPayV3GetProductList, "msg: " + text, provider);
    }
}

bool SDKPayV3::TryInflateProductPrice(nlohmann::ordered_json& entry, const VynProductList& list) {
    if (!entry.is_object()) return false;
    const std::string productId = Text(entry, "product_id");
    if (Host::TextUtil::IsNullOrWhiteSpace(productId)) return false;
    for (const char* key : {"formatted_price", "price", "currency"})
        if (!Host::TextUtil::IsNullOrWhiteSpace(Text(entry, key))) return false;
    const Entry* found = list.FindProductDict(productId);
    if (!found) return false;
    for (const char* key : {"formatted_price", "currency", "price"}) entry[key] = Text(*found, key);
    LogLine("Inflate product price with vyn product item.providerProductId=" + productId + " " +
            Text(entry, "formatted_price") + " " + Text(entry, "currency") + " " + Text(entry, "price"));
    return true;
}

}  // namespace Vyn

namespace Vyn {

namespace {

// The second road answers at a main-thread pump.
void AnswerLater(SDKPayV3::OnSkuDetailsQueryResponse callBack, Code code, std::string message,
                 SDKPayV3::ProductEntries list) {
    VynThreadMgr::RunInMainThread(
        [callBack = std::move(callBack), code, message = std::move(message), list = std::move(list)]() mutable {
            Answer(callBack, code, message, std::move(list));
        });
}

}  // namespace

void SDKPayV3::GetAllProductList(const std::string& givenProvider, ProductListCallBack callBack,
                                 const std::string& productGroupName, const Host::Any& extension,
                                 const std::string& countryCode) {
    std::string provider = givenProvider;
    if (provider == SDKPayV3Proxy::Provider::ANDROID && !VynSdk::IsDomesticChannel()) {
        provider = GlobalSDK::Instance().GetGlobalPayProvider();
        LogLine("GetAllProductList. android global.provider: " + provider);
    }
    if (provider == SDKPayV3Proxy::Provider::GOOGLE_PAY || provider == SDKPayV3Proxy::Provider::GOOGLE_CHANNEL_PAY) {
        LogLine("Go to new method get product list for gp provider.provider=" + provider + " " + productGroupName +
                " " + countryCode);
        GetProductsList(provider, std::move(callBack), productGroupName, extension, countryCode);
        return;
    }
    LogLine("Go to old method get product list for not gp provider.provider=" + provider + " " + productGroupName);
    GetProductList(provider, std::move(callBack), productGroupName, extension, countryCode);
}

void SDKPayV3::GetProductsList(const std::string& provider, OnSkuDetailsQueryResponse callBack,
                               const std::string& productGroupName, const Host::Any& extension,
                               const std::string& countryCode) {
    if (!SDKPayV3Proxy::P(provider)) {
        AnswerLater(std::move(callBack), Code::PAY_CP_CHANNEL_NOT_EXIST, "Provider :" + provider + " not support!",
                    std::nullopt);
        return;
    }
    if (Utils::CommonUtil::IsApiInvokedTooQuick("PAY_V3_GetAllProductList_" + provider, 300)) {
        AnswerLater(std::move(callBack), Code::IAS_IN_PROGRESS, Utils::GlobalUtil::sApiRequestInProgress, std::nullopt);
        return;
    }
    CallbackLog("channel_gpl", "GetProductsList",
                Host::Format("Start GetProductsList.productGroupName={0} countryCode={1} extension={2}",
                             productGroupName, countryCode, AnyText(extension)),
                provider);
    GetBuyList(
        SDKCore::ClientId(), Host::TextUtil::IsNullOrWhiteSpace(productGroupName) ? provider : std::string(),
        [provider, callBack, productGroupName, countryCode, extension](bool success, const std::string& message,
                                                                       const std::optional<std::string>& data) {
            const std::string dataText = data.value_or("");
            CallbackLog(UploadLogUtil::SdkPayGetBuyListCallback, "GetBuyListCallback",
                        Host::Format("Start GetProductsList. success: {0}, message: {1} productGroupName={2}", success,
                                     message, productGroupName) +
                            " countryCode=" + countryCode,
                        provider, nlohmann::json(dataText).dump());
            std::string failure;
            if (success) {
                auto parsed = VynProductList::Parse(data);
                if (parsed.code == Code::IAS_SUCCESS) {
                    LogLine("To get provider all product list after VYN list finish.");
                    auto list = parsed.list;
                    Get3RdProductList(
                        list, provider,
                        [callBack, list](Code code, const std::string& storeMessage, ProductEntries entries) {
                            if (entries && list)
                                for (auto& entry : *entries) TryInflateProductPrice(entry, *list);
                            AnswerLater(callBack, code, storeMessage, std::move(entries));
                        },
                        extension);
                    return;
                }
                failure = parsed.message + " message=" + message + " data=" + dataText;
            } else {
                failure = Host::Format("Get VYN all product list failed! msg:{0}, data:{1}", message, dataText);
            }
            LogLine(failure);
            AnswerLater(callBack, Code::IAS_ERROR_UNKNOWN_ERROR, failure, std::nullopt);
            CallbackLog("vyn_gpl", Host::ToString(Code::IAS_ERROR_UNKNOWN_ERROR), failure, provider);
        },
        CharacterId(), productGroupName, countryCode);
}

void SDKPayV3::Get3RdProductList(std::shared_ptr<VynProductList> list, const std::string& provider,
                                 OnSkuDetailsQueryResponse callBack, const Host::Any&) {
    if (!list) {
        LogLine("Fail get product list from 3rd while vyn product list null.provider=" + provider);
        return;
    }
    LogLine("To get product list from 3rd.provider=" + provider);
    const auto channel = SDKPayV3Proxy::P(provider);
    if (!channel) return;
    try {
        channel->ProductList(
            list,
            [list, provider, callBack](Code code, const std::string& message, ProductEntries entries) {
                if (!entries || code != Code::IAS_SUCCESS) {
                    const std::string text = Host::Format("Get 3rd product list failed: code={0} message={1}",
                                                          Host::ToString(code), message);
                    AnswerLater(callBack, code, text, std::nullopt);
                    CallbackLog("channel_gpl", Host::ToString(code), text, provider);
                    return;
                }
                CallbackLog("channel_gpl", Host::ToString(code), "third product list: ", provider,
                            nlohmann::ordered_json(*entries).dump(-1, ' ', false,
                                                                  nlohmann::ordered_json::error_handler_t::replace));
                std::vector<Entry> result;
                for (const Entry& entry : *entries) {
                    auto inflated = InflateProductInfo(&list->SubscriptionProductList, entry);
                    if (!inflated) inflated = InflateProductInfo(&list->InAppProductList, entry);
                    if (inflated) result.push_back(std::move(*inflated));
                }
                ProductEntries answer;
                if (!result.empty()) answer = std::move(result);
                AnswerLater(callBack, code, message, std::move(answer));
            },
            Host::Any());
    } catch (...) {
        const std::string text =
            Host::Format("Exception get 3rd product list: {0}", Host::CaughtException::Current().message);
        AnswerLater(std::move(callBack), Code::IAS_ERROR_UNKNOWN_ERROR, text, std::nullopt);
        CallbackLog("channel_gpl", Host::ToString(Code::IAS_ERROR_UNKNOWN_ERROR), text, provider);
    }
}

std::optional<nlohmann::ordered_json> SDKPayV3::InflateProductInfo(std::optional<nlohmann::ordered_json>* products,
                                                                   const nlohmann::ordered_json& storeEntry) {
    if (!products || !*products || !storeEntry.is_object()) return std::nullopt;
    const auto id = storeEntry.find("product_id");
    if (id == storeEntry.end() || id->is_null()) return std::nullopt;
    const auto it = (*products)->find(Utils::ValueText(*id).value_or(""));
    if (it == (*products)->end() || !it->is_object()) return std::nullopt;
    for (const char* key : {"formatted_price", "price_country", "discount_price"}) {
        const auto value = storeEntry.find(key);
        (*it)[key] = value == storeEntry.end() ? Entry() : Entry(Utils::ValueText(*value).value_or(""));
    }
    return *it;
}

}  // namespace Vyn
