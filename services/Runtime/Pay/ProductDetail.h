// Vyn::ProductDetail: a store product as a text-keyed record with its one-time offer, read by the
// purchase. Not synchronised: one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/Runtime/Pay/OneTimePurchaseOfferDetail.h"

namespace Vyn {

class ProductDetail : public DictObject {
public:
    static constexpr const char* PRODUCT_ID = "productId";
    static constexpr const char* PRODUCT_TYPE = "type";
    static constexpr const char* DESCRIPTION = "description";
    static constexpr const char* TITLE = "title";
    static constexpr const char* NAME = "name";
    static constexpr const char* ONE_TIME_PURCHASE_OFFER_DETAIL = "oneTimePurchaseOfferDetails";

    ProductDetail() = default;
    // A copy of `map`'s entries; an offer among them stays a plain value, not a typed offer.
    explicit ProductDetail(const Map* map) : DictObject(map) {}

    // Setters store the value as given, a null one included.
    void SetProductId(std::optional<std::string> value);
    void SetProductType(std::optional<std::string> value);
    void SetDescription(std::optional<std::string> value);
    void SetTitle(std::optional<std::string> value);
    void SetName(std::optional<std::string> value);
    // Stores the offer itself (shared with the caller); null stores a null value.
    void SetOneTimePurchaseOfferDetail(std::shared_ptr<OneTimePurchaseOfferDetail> offer);

    // The stored value's text; `def` for a missing key.
    std::optional<std::string> GetProductId(std::optional<std::string> def = std::nullopt) const;
    std::optional<std::string> GetProductType(std::optional<std::string> def = std::nullopt) const;
    std::optional<std::string> GetDescription(std::optional<std::string> def = std::nullopt) const;
    std::optional<std::string> GetTitle(std::optional<std::string> def = std::nullopt) const;
    std::optional<std::string> GetName(std::optional<std::string> def = std::nullopt) const;
    // The offer stored by the setter; null when the key holds anything else or is missing.
    std::shared_ptr<OneTimePurchaseOfferDetail> GetOneTimePurchaseOfferDetail() const;

private:
    std::shared_ptr<OneTimePurchaseOfferDetail> _offer;
};

}  // namespace Vyn
