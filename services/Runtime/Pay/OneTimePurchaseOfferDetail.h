// Vyn::OneTimePurchaseOfferDetail: the one-time offer of a store product as a text-keyed record,
// read by the purchase. Not synchronised: one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/Runtime/Utils/DictObject.h"

namespace Vyn {

class OneTimePurchaseOfferDetail : public DictObject {
public:
    static constexpr const char* FORMATTED_PRICE = "formattedPrice";
    static constexpr const char* PRICE_AMOUNT_MICROS = "priceAmountMicros";
    static constexpr const char* PRICE_CURRENCY_CODE = "priceCurrencyCode";
    static constexpr const char* OFFER_ID_TOKEN = "offerIdToken";
    static constexpr const char* OFFER_ID = "offerId";

    OneTimePurchaseOfferDetail() = default;
    // A copy of `map`'s entries; none gives an empty record.
    explicit OneTimePurchaseOfferDetail(const Map* map) : DictObject(map) {}

    // Setters store the value as given, a null one included.
    void SetFormattedPrice(std::optional<std::string> value);
    void SetPriceAmountMicros(std::int64_t value);
    void SetPriceCurrencyCode(std::optional<std::string> value);
    void SetOfferIdToken(std::optional<std::string> value);
    void SetOfferId(std::optional<std::string> value);

    // The stored value's text; none for a missing key.
    std::optional<std::string> GetFormattedPrice() const { return GetString(FORMATTED_PRICE); }
    // The stored value's text as a 64-bit integer; -1 when missing or not an integer.
    std::int64_t GetPriceAmountMicros() const;
    std::optional<std::string> GetPriceCurrencyCode() const { return GetString(PRICE_CURRENCY_CODE); }
    std::optional<std::string> GetOfferIdToken() const { return GetString(OFFER_ID_TOKEN); }
    std::optional<std::string> GetOfferId() const { return GetString(OFFER_ID); }
};

}  // namespace Vyn
