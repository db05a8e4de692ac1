#include "services/Runtime/Pay/BuyItemInfo.h"

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

// The fields an entry and the converters carry, by their entry key.
struct Field {
    const char* key;
    std::string BuyItemInfo::*member;
};
constexpr Field kEntryFields[] = {
    {"ClientID", &BuyItemInfo::ClientID},
    {"AccountID", &BuyItemInfo::AccountID},
    {"ServerID", &BuyItemInfo::ServerID},
    {"Provider", &BuyItemInfo::Provider},
    {"PayToken", &BuyItemInfo::PayToken},
    {"ProductID", &BuyItemInfo::ProductID},
    {"Quantity", &BuyItemInfo::Quantity},
    {"CPProduct", &BuyItemInfo::CPProduct},
    {"CharacterID", &BuyItemInfo::CharacterID},
    {"ExtensionInfo", &BuyItemInfo::ExtensionInfo},
    {"ShopProductKey", &BuyItemInfo::ShopProductKey},
    {"price", &BuyItemInfo::Price},
    {"currency", &BuyItemInfo::Currency},
    {"productName", &BuyItemInfo::ProductName},
};
// The readers look the display fields up under their field names.
constexpr Field kReadFields[] = {
    {"ClientID", &BuyItemInfo::ClientID},         {"AccountID", &BuyItemInfo::AccountID},
    {"ServerID", &BuyItemInfo::ServerID},         {"Provider", &BuyItemInfo::Provider},
    {"PayToken", &BuyItemInfo::PayToken},         {"ProductID", &BuyItemInfo::ProductID},
    {"Quantity", &BuyItemInfo::Quantity},         {"CPProduct", &BuyItemInfo::CPProduct},
    {"CharacterID", &BuyItemInfo::CharacterID},   {"ExtensionInfo", &BuyItemInfo::ExtensionInfo},
    {"ShopProductKey", &BuyItemInfo::ShopProductKey}, {"Currency", &BuyItemInfo::Currency},
    {"Price", &BuyItemInfo::Price},               {"ProductName", &BuyItemInfo::ProductName},
};

constexpr const char* kPayTokenMask = "***";

}  // namespace

BuyItemInfo::Entry BuyItemInfo::DictFromBuyItemInfo(const BuyItemInfo& info) {
    Entry entry;
    entry.reserve(std::size(kEntryFields));
    for (const Field& field : kEntryFields) entry.emplace_back(field.key, info.*field.member);
    return entry;
}

BuyItemInfo BuyItemInfo::DictToBuyItemInfo(const nlohmann::ordered_json* entry) {
    BuyItemInfo info;
    if (!entry || !entry->is_object()) return info;
    for (const Field& field : kReadFields) {
        const auto it = entry->find(field.key);
        if (it == entry->end()) continue;
        info.*field.member = it->is_string() ? it->get<std::string>()
                                             : Utils::ValueText(nlohmann::json(*it)).value_or("");
    }
    return info;
}

BuyItemInfo BuyItemInfo::DictToBuyItemInfo(const std::map<std::string, std::string>& entry) {
    BuyItemInfo info;
    for (const Field& field : kReadFields) info.*field.member = entry.at(field.key);
    return info;
}

std::string BuyItemInfo::ToString() const {
    return "ClientID: " + ClientID + ", AccountID: " + AccountID + ", ServerID: " + ServerID +
           ", Provider: " + Provider + ", PayToken: " + (PayToken.empty() ? "" : kPayTokenMask) +
           ", ProductID: " + ProductID + ", Quantity: " + Quantity + ", CPProduct: " + CPProduct +
           ", CharacterID: " + CharacterID + ", ExtensionInfo: " + ExtensionInfo +
           ", ShopProductKey: " + ShopProductKey + ", PrepayInfo: " + PrepayInfo +
           ", ProductName: " + ProductName + ", Currency: " + Currency + ", Price: " + Price;
}

}  // namespace Vyn
