// Vyn::AggregatePay: the channel of the provider "aggregate", which sells through the pay
// service's own web payment page. Once the order exists, the purchase opens the page for it in the
// device's browser; the page and the pay service finish the payment. It also narrows the page's
// payment methods (the create-order hook) and names the page's language. Main thread.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace Vyn {

class AggregatePay : public SDKPayV3Proxy, public IBeforeCreateOrder {
public:
    explicit AggregatePay(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

    // Makes and registers the channel once per running host.
    static void BootstrapInit();

    // Answers success at once.
    void Init(InitCallBack callBack, const Host::Any& extension) override;
    // Sets "payment_filter" to the configured payment methods, lower case, joined by ",".
    void BeforeCreateOrder(SDKCore::ParamMap& paramsDict) override;

    // The pay service's last product list for "aggregate" (a JSON array; empty before the first).
    static nlohmann::json productList();
    static void SetProductList(nlohmann::json list);

    // Opens the order's payment page at the next main-thread pump. The page carries the
    // character token, so it opens only from an https base (or, where the settings allow it, a
    // plain http one on this machine); any other base is logged and nothing opens.
    static void GotoBrowser(const BuyItemInfo& info, const std::string& orderId);
    // The page's address for the order (what GotoBrowser opens).
    static std::string PageUrl(const BuyItemInfo& info, const std::string& orderId);
    // "zhHans", "zhHant", the system language's ISO 639 code, or "en".
    static std::string GetCurrentLanguage();
    // The price of the product list's last entry for the record's product with a currency price,
    // else the record's own.
    static std::string GetTransformPrice(const BuyItemInfo& info);
    // The purchase's extra JSON with "game_name", "character_id", "character_name" and
    // "server_id" added where absent (an object of only these for no JSON object).
    static std::string BuildExtraInfo(const std::string& extraInfo);
};

}  // namespace Vyn
