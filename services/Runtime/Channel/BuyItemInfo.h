// Vyn::BuyItemInfo: a purchase as the game fills it for the payment facade and as the pending-order
// file keeps it. Fields nobody set are empty (an absent value and an empty one read the same
// everywhere). Any thread.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Vyn {

struct BuyItemInfo {
    std::string ClientID{};
    std::string AccountID{};
    std::string ServerID{};
    std::string Provider{};
    std::string PayToken{};
    std::string ProductID{};
    std::string Quantity{};
    std::string CPProduct{};
    std::string CharacterID{};
    std::string ExtensionInfo{};
    std::string ShopProductKey{};
    std::string PrepayInfo{};
    std::string ProductName{};
    std::string Currency{};
    std::string Price{};
    std::string UrlScheme{};
    std::string CountryCode{};
    std::string PaymentURL{};
    std::string OrderUUID{};
    std::string ExtraInfo{};
    std::string H5CustomUrl{};

    // The record's fields as a pending-order entry holds them, in the entry's order.
    using Entry = std::vector<std::pair<std::string, std::string>>;
    static Entry DictFromBuyItemInfo(const BuyItemInfo& info);
    // A record from a pending-order entry: the entry's fields (empty for a missing key, a value that
    // is not a text as its text form, none for no entry); the other fields empty.
    static BuyItemInfo DictToBuyItemInfo(const nlohmann::ordered_json* entry);
    // The same from a dictionary of texts, whose every key must be there (std::out_of_range else).
    static BuyItemInfo DictToBuyItemInfo(const std::map<std::string, std::string>& entry);

    // One line for logs and key events, the pay token masked.
    std::string ToString() const;
};

}  // namespace Vyn
