/*
 * Converts purchase records to and from key/value entries and renders them as one log line. A
 * single table of keys and member pointers drives the writer and both readers, so the written
 * order and the accepted keys stay in step. The JSON reader tolerates gaps and other value types,
 * while the text-map reader demands every field. Fields outside the table, such as OrderUUID, do
 * not survive a round trip.
 */
#include "services/Runtime/Channel/BuyItemInfo.h"

#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

// The fields an entry and the converters carry: the key an entry writes, and the capitalised key
// the readers also take (the display fields differ in letter case). A reader takes the written key
// first, so a record read back from its own entry keeps its price, currency and product name.
struct Field {
    const char* key;
    const char* readKey;
    std::string BuyItemInfo::*member;
};
// A row added here reaches the writer and both readers at once, and its key becomes mandatory for
// the text-map reader.
constexpr Field kEntryFields[] = {
    {"ClientID", "ClientID", &BuyItemInfo::ClientID},
    {"AccountID", "AccountID", &BuyItemInfo::AccountID},
    {"ServerID", "ServerID", &BuyItemInfo::ServerID},
    {"Provider", "Provider", &BuyItemInfo::Provider},
    {"PayToken", "PayToken", &BuyItemInfo::PayToken},
    {"ProductID", "ProductID", &BuyItemInfo::ProductID},
    {"Quantity", "Quantity", &BuyItemInfo::Quantity},
    {"CPProduct", "CPProduct", &BuyItemInfo::CPProduct},
    {"CharacterID", "CharacterID", &BuyItemInfo::CharacterID},
    {"ExtensionInfo", "ExtensionInfo", &BuyItemInfo::ExtensionInfo},
    {"ShopProductKey", "ShopProductKey", &BuyItemInfo::ShopProductKey},
    {"price", "Price", &BuyItemInfo::Price},
    {"currency", "Currency", &BuyItemInfo::Currency},
    {"productName", "ProductName", &BuyItemInfo::ProductName},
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
    for (const Field& field : kEntryFields) {
        auto it = entry->find(field.key);
        // With only "Price": "4.99" in the object, the lookup of "price" fails and this second one
        // fills Price; with both present, "price" wins.
        if (it == entry->end()) it = entry->find(field.readKey);
        if (it == entry->end()) continue;
        // A text is copied as it stands; another value goes through ValueText, and when that
        // yields nothing the field becomes empty.
        info.*field.member = it->is_string() ? it->get<std::string>()
                                             : Utils::ValueText(nlohmann::json(*it)).value_or("");
    }
    return info;
}

BuyItemInfo BuyItemInfo::DictToBuyItemInfo(const std::map<std::string, std::string>& entry) {
    BuyItemInfo info;
    for (const Field& field : kEntryFields) {
        const auto it = entry.find(field.key);
        // The at() runs only when the written key is absent, and throws when the capitalised key
        // is absent too. For rows whose two keys are equal it therefore always throws.
        info.*field.member = it != entry.end() ? it->second : entry.at(field.readKey);
    }
    return info;
}

// The mask replaces only a token that is set, so the line still shows whether there was one.
std::string BuyItemInfo::ToString() const {
    return "ClientID: " + ClientID + ", AccountID: " + AccountID + ", ServerID: " + ServerID +
           ", Provider: " + Provider + ", PayToken: " + (PayToken.empty() ? "" : kPayTokenMask) +
           ", ProductID: " + ProductID + ", Quantity: " + Quantity + ", CPProduct: " + CPProduct +
           ", CharacterID: " + CharacterID + ", ExtensionInfo: " + ExtensionInfo +
           ", ShopProductKey: " + ShopProductKey + ", PrepayInfo: " + PrepayInfo +
           ", ProductName: " + ProductName + ", Currency: " + Currency + ", Price: " + Price;
}

}  // namespace Vyn
