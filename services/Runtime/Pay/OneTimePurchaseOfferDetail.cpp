#include "services/Runtime/Pay/OneTimePurchaseOfferDetail.h"

namespace Vyn {

namespace {
nlohmann::json TextValue(const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}
}  // namespace

void OneTimePurchaseOfferDetail::SetFormattedPrice(std::optional<std::string> value) {
    (*this)[FORMATTED_PRICE] = TextValue(value);
}

void OneTimePurchaseOfferDetail::SetPriceAmountMicros(std::int64_t value) {
    (*this)[PRICE_AMOUNT_MICROS] = value;
}

void OneTimePurchaseOfferDetail::SetPriceCurrencyCode(std::optional<std::string> value) {
    (*this)[PRICE_CURRENCY_CODE] = TextValue(value);
}

void OneTimePurchaseOfferDetail::SetOfferIdToken(std::optional<std::string> value) {
    (*this)[OFFER_ID_TOKEN] = TextValue(value);
}

void OneTimePurchaseOfferDetail::SetOfferId(std::optional<std::string> value) {
    (*this)[OFFER_ID] = TextValue(value);
}

std::int64_t OneTimePurchaseOfferDetail::GetPriceAmountMicros() const {
    return GetLong(PRICE_AMOUNT_MICROS, -1);
}

}  // namespace Vyn
