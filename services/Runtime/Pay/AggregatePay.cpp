// The aggregate web pay channel: the payment page's address and its opening in the browser.
#include "services/Runtime/Pay/AggregatePay.h"

#include "host/base/CaughtException.h"
#include "host/base/Text.h"
#include "host/device/AppInfo.h"
#include "host/device/SystemLanguage.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/LoadHooks.h"
#include "host/net/UrlOpener.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Pay/PayConfig.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::json;
using Utils::CommonUtil;

constexpr const char* kMask = "***";

struct ChannelState {
    explicit ChannelState(Host::EngineContext&) {}
    json productList = json::array();
};
Host::EngineLocal<ChannelState> g_state;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &AggregatePay::BootstrapInit);

void LogLine(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string PageBase(const BuyItemInfo& info) {
    std::string base = Host::TextUtil::Trim(info.H5CustomUrl);
    if (base.empty()) base = PayConfig::PayH5ReturnUrl();
    if (!base.ends_with('/')) base += '/';
    return base;
}

// The host part of an address after its scheme, without port or brackets.
std::string HostOf(std::string_view rest) {
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    if (rest.starts_with('[')) return std::string(rest.substr(1, rest.find(']') - 1));
    return std::string(rest.substr(0, rest.find(':')));
}

// The page carries the character token: https, or plain http to this machine where allowed.
bool IsSafePageBase(const std::string& base) {
    if (base.starts_with("https://")) return HostOf(std::string_view(base).substr(8)) != "";
    if (!base.starts_with("http://") || !Utils::VynSettings::Current()->payPageLoopbackHttp) return false;
    const std::string host = HostOf(std::string_view(base).substr(7));
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

std::string BuildUrl(const BuyItemInfo& info, const std::string& orderId, bool masked) {
    const std::string base = PageBase(info);
    std::string country = info.CountryCode;
    if (Host::TextUtil::IsNullOrWhiteSpace(country)) country = Utils::GlobalUtil::Slots()->ExtraCountryCode.Get();
    const V3SDKManager* hub = V3SDKManager::Instance();
    const std::string nameAddr = hub ? hub->appInfo.NameAddress : std::string();
    const std::string jwt = masked ? kMask : Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get();
    const std::string payToken = masked ? kMask : CommonUtil::UrlEncode(info.PayToken);
    return base + "?type=aggregate" + "&lang=" + AggregatePay::GetCurrentLanguage() + "&country_code=" + country +
           "&pay_token=" + payToken + "&order_id=" + orderId +
           "&fee=" + CommonUtil::ParsePriceNumber(AggregatePay::GetTransformPrice(info)).value_or("") +
           "&client_id=" + info.ClientID + "&name_addr=" + CommonUtil::UrlEncode(nameAddr) + "&jwt=" + jwt +
           "&url_scheme=" + CommonUtil::UrlEncode(info.UrlScheme) +
           "&ext_info=" + CommonUtil::UrlEncode(AggregatePay::BuildExtraInfo(info.ExtraInfo));
}

}  // namespace

void AggregatePay::BootstrapInit() {
    if (!SDKPayV3Proxy::P(Provider::AGGREGATE))
        SDKPayV3Proxy::Register(std::make_shared<AggregatePay>(Provider::AGGREGATE));
}

void AggregatePay::Init(InitCallBack callBack, const Host::Any&) {
    LogLine("Aggregate pay init succeed.");
    if (callBack) callBack(SDKPayV3ErrorCode::IAS_SUCCESS, "Succeed", std::string());
}

void AggregatePay::BeforeCreateOrder(SDKCore::ParamMap& paramsDict) {
    const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
    if (!config) return;
    std::string filter;
    for (const AggregatePayment payment : config->AggregatePaymentFilter) {
        if (!filter.empty()) filter += ',';
        filter += Host::ToString(payment);
    }
    filter = Host::TextUtil::ToLowerInvariant(filter);
    if (!filter.empty()) paramsDict["payment_filter"] = filter;
}

json AggregatePay::productList() {
    const ChannelState* state = g_state.Get();
    return state ? state->productList : json::array();
}

void AggregatePay::SetProductList(json list) {
    if (ChannelState* state = g_state.Get()) state->productList = list.is_array() ? std::move(list) : json::array();
}

std::string AggregatePay::GetCurrentLanguage() {
    switch (Host::Language::System()) {
        case Host::SystemLanguage::ChineseTraditional: return "zhHant";
        case Host::SystemLanguage::ChineseSimplified:
        case Host::SystemLanguage::Chinese: return "zhHans";
        default: return Foundation::LocaleLanguageCode();
    }
}

std::string AggregatePay::GetTransformPrice(const BuyItemInfo& info) {
    std::string price = info.Price;
    for (const json& entry : productList()) {
        if (!entry.is_object()) continue;
        const auto cp = entry.find("cp_product");
        if (cp == entry.end() || !cp->is_string() || cp->get<std::string>() != info.CPProduct) continue;
        const auto item = entry.find("currency_item");
        if (item == entry.end() || !item->is_object()) continue;
        const auto itemPrice = item->find("price");
        if (itemPrice == item->end() || !itemPrice->is_string()) continue;
        if (Host::TextUtil::IsNullOrWhiteSpace(itemPrice->get<std::string>())) continue;
        price = itemPrice->get<std::string>();
    }
    return price;
}

std::string AggregatePay::BuildExtraInfo(const std::string& extraInfo) {
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(extraInfo, nullptr, false);
    if (!object.is_object()) object = nlohmann::ordered_json::object();
    V3SDKManager* hub = V3SDKManager::Instance();
    const SDKCharacterInfo character = hub ? hub->CharacterInfo() : SDKCharacterInfo();
    const std::pair<const char*, std::string> added[] = {{"game_name", Host::AppInfo::ProductName()},
                                                         {"character_id", character.CharacterId},
                                                         {"character_name", character.NickName},
                                                         {"server_id", character.ServerId}};
    for (const auto& [key, value] : added)
        if (!object.contains(key)) object[key] = value;
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AggregatePay::PageUrl(const BuyItemInfo& info, const std::string& orderId) {
    return BuildUrl(info, orderId, false);
}

void AggregatePay::GotoBrowser(const BuyItemInfo& info, const std::string& orderId) {
    VynThreadMgr::RunInMainThread([info, orderId] {
        try {
            const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
            LogLine("Aggregate pay go to browser." + (config ? config->PayEnvironment : std::string()));
            const std::string base = PageBase(info);
            if (!IsSafePageBase(base)) throw std::runtime_error("the payment page's base is no https address: " + base);
            const std::string url = BuildUrl(info, orderId, false);
            LogLine("Aggregate pay launch browser." + BuildUrl(info, orderId, true));
            if (!Host::UrlOpener::Open(url)) throw std::runtime_error("the browser did not open the payment page");
        } catch (...) {
            LogLine("Exception aggregate pay go to browser." + Host::CaughtException::Current().message);
        }
    });
}

}  // namespace Vyn
