/*
 * Keeps a store product's fields as JSON values under text keys, so the typed accessors and the
 * plain map see the same data. The text setters write through TextValue, and the getters look the
 * key up before reading it. The offer is held twice: as a JSON copy in the map and as the shared
 * object in _offer.
 */
#include "services/Runtime/Pay/ProductDetail.h"

namespace Vyn {

namespace {
// An absent text becomes JSON null, so the key still exists afterwards.
nlohmann::json TextValue(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}
}  // namespace

void ProductDetail::SetProductId(std::optional<std::string> value) {
    (*this)[PRODUCT_ID] = TextValue(value);
}
void ProductDetail::SetProductType(std::optional<std::string> value) {
    (*this)[PRODUCT_TYPE] = TextValue(value);
}
void ProductDetail::SetDescription(std::optional<std::string> value) {
    (*this)[DESCRIPTION] = TextValue(value);
}
void ProductDetail::SetTitle(std::optional<std::string> value) {
    (*this)[TITLE] = TextValue(value);
}
void ProductDetail::SetName(std::optional<std::string> value) {
    (*this)[NAME] = TextValue(value);
}

void ProductDetail::SetOneTimePurchaseOfferDetail(std::shared_ptr<OneTimePurchaseOfferDetail> offer) {
    // The map keeps the offer's entries as they were set, so the record still reads as plain data.
    nlohmann::json entries = offer ? nlohmann::json(static_cast<const Map&>(*offer)) : nlohmann::json();
    (*this)[ONE_TIME_PURCHASE_OFFER_DETAIL] = std::move(entries);
    // Moved last, because the entries above are read through the same pointer.
    _offer = std::move(offer);
}

// The default covers a missing key alone; a key stored as null counts as present and goes to
// GetString.
std::optional<std::string> ProductDetail::GetProductId(std::optional<std::string> def) const {
    return contains(PRODUCT_ID) ? GetString(PRODUCT_ID) : def;
}
std::optional<std::string> ProductDetail::GetProductType(std::optional<std::string> def) const {
    return contains(PRODUCT_TYPE) ? GetString(PRODUCT_TYPE) : def;
}
std::optional<std::string> ProductDetail::GetDescription(std::optional<std::string> def) const {
    return contains(DESCRIPTION) ? GetString(DESCRIPTION) : def;
}
std::optional<std::string> ProductDetail::GetTitle(std::optional<std::string> def) const {
    return contains(TITLE) ? GetString(TITLE) : def;
}
std::optional<std::string> ProductDetail::GetName(std::optional<std::string> def) const {
    return contains(NAME) ? GetString(NAME) : def;
}

// A record built from a map has the key but no _offer, so this gives null.
std::shared_ptr<OneTimePurchaseOfferDetail> ProductDetail::GetOneTimePurchaseOfferDetail() const {
    return contains(ONE_TIME_PURCHASE_OFFER_DETAIL) ? _offer : nullptr;
}

}  // namespace Vyn
