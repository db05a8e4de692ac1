// Vyn::StoreChannelText: the texts the Android store channels share: a completed-payment record
// as the JSON text verification is handed and back, the members of a store's JSON answer, and the
// verification payloads of the Huawei and Flexion stores (Base64 of an "&"-joined text). Any
// thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/android/JavaObject.h"
#include "services/Runtime/Pay/BuyItemInfo.h"
#include "services/Runtime/Pay/CompletePaymentCodec.h"

namespace Vyn::StoreChannelText {

// The record as one JSON object, keys in the record's order.
std::string RecordJson(const PaymentRecord& record);
// The JSON object of a text; a null JSON value for anything else (a blank or broken text too).
nlohmann::ordered_json ParseObject(std::string_view text);
// A JSON object's members as a record, each value as its text ("" for null).
PaymentRecord RecordOf(const nlohmann::ordered_json& object);
// The member's text: "" when the value is missing or null or the JSON is no object; a value that
// is no text as its JSON text.
std::string Member(const nlohmann::ordered_json& object, const std::string& key);

// The number of characters (code points) of a UTF-8 text.
std::size_t Characters(std::string_view text);

// Form encoding: letters, digits and "-_.!*()" kept, a blank as "+", every other UTF-8 byte as
// "%" and two lower-case hex digits.
std::string FormEncode(std::string_view text);
// The Base64 (standard alphabet, padded) of the text's UTF-8 bytes.
std::string Base64(std::string_view text);

// "client_order_id=...&for_user=...&server_id=&product_id=...&iap_data=...&signature=..." of a
// Huawei purchase's record, the signature form-encoded, as Base64.
std::string HuaweiPayload(const BuyItemInfo& info, const nlohmann::ordered_json& record);
// "client_order_id=...&for_user=...&server_id=...&product_id=...&signature=...&receipt=...&env=" +
// env + "&payment_channel=" + paymentChannel of a Flexion purchase's record, unencoded (the
// payload is its Base64).
std::string FlexionPayloadText(const BuyItemInfo& info, const nlohmann::ordered_json& record, const std::string& env,
                               const std::string& paymentChannel);

// The text an Android getter answers; "" for Java null.
std::string GetText(const Platform::Android::JavaObject& object, const char* getter);

// A store's Android product list (size, get) as a JSON array of {"product_id", "formatted_price",
// "price_country"} read through the getters named (no country getter: ""), and the list's size
// (-1 for no list, which gives an empty array). Android-side failures reach the caller.
struct ProductListText {
    std::int32_t size = -1;
    std::string json = "[]";
};
ProductListText ReadProductList(const Platform::Android::Value& list, const char* idGetter, const char* priceGetter,
                                const char* countryGetter = nullptr);

}  // namespace Vyn::StoreChannelText
