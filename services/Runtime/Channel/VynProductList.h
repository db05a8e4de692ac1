// Vyn::VynProductList: the pay service's catalogue of a "/buylist" reply, its in-app products and
// its subscriptions by the game's product key ("cp_product"). Any thread.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/Runtime/Channel/SDKPayV3Proxy.h"

namespace Vyn {

class VynProductList {
public:
    using Entry = nlohmann::ordered_json;

    // "cp_product" to catalogue entry; none when the reply had no such array.
    std::optional<Entry> InAppProductList;
    std::optional<Entry> SubscriptionProductList;

    struct ParseResult {
        SDKPayV3ErrorCode code = SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR;
        std::string message;
        std::shared_ptr<VynProductList> list;
    };
    // The catalogue of a reply text. An array entry that is no object or lacks "cp_product" fails
    // it (with what was read so far); entries whose key is no text or empty are skipped.
    static ParseResult Parse(const std::optional<std::string>& reply);

    // The entry of a product key, none for an unknown one; FindProduct tries in-app products first.
    const Entry* FindInAppProduct(const std::optional<std::string>& productId) const;
    const Entry* FindSubscriptionProduct(const std::optional<std::string>& productId) const;
    const Entry* FindProduct(const std::optional<std::string>& productId) const;
    // The same when it is an object.
    const Entry* FindProductDict(const std::optional<std::string>& productId) const;

    // Adds the array's entries with a non-empty text "cp_product" to `into` (a later one replacing
    // an earlier); throws std::invalid_argument for an entry that is no object or lacks the key.
    static void TakeEntries(const nlohmann::json& array, Entry& into);
};

}  // namespace Vyn
