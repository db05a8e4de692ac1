/*
 * Converts payment records to JSON text and back, and builds the verification texts of two Android
 * stores from the JSON form. ParseObject turns unusable text into a null value and Member turns an
 * absent or null value into "", so a broken store answer travels through RecordOf and the payload
 * builders as empty fields instead of an exception. The functions share no state and need no order
 * of calls. ReadProductList stands apart: it walks a Java list through JNI calls and writes the
 * same kind of compact JSON.
 */
#include "services/Runtime/Pay/StoreChannelText.h"

#include "host/base/Base64.h"

namespace Vyn::StoreChannelText {

using nlohmann::ordered_json;

std::string RecordJson(const PaymentRecord& record) {
    ordered_json object = ordered_json::object();
    // A key that occurs twice keeps its first position but takes the last value.
    for (const auto& [key, value] : record) object[key] = value;
    // The replace handler writes U+FFFD for invalid UTF-8; the default handler would throw on such
    // store text.
    return object.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

ordered_json ParseObject(std::string_view text) {
    // With exceptions switched off, broken text yields a discarded value, which the object test
    // below turns into null, as it does "[1]" or "5".
    ordered_json object = ordered_json::parse(text, nullptr, false);
    return object.is_object() ? object : ordered_json();
}

PaymentRecord RecordOf(const ordered_json& object) {
    PaymentRecord record;
    if (!object.is_object()) return record;
    // Types are flattened to text: {"n":5} gives the pair n and "5", and RecordJson would write
    // that back as the string "5".
    for (const auto& [key, value] : object.items()) record.emplace_back(key, Member(object, key));
    return record;
}

std::string Member(const ordered_json& object, const std::string& key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    // Strings are taken directly because dump would put quotes around them.
    if (it->is_string()) return it->get<std::string>();
    return it->dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes c3 a9 of
    // "é" count once.
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xc0) != 0x80) ++n;
    return n;
}

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative, which would make the table index below negative too.
        const auto byte = static_cast<unsigned char>(ch);
        const bool alnum = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (alnum || std::string_view("-_.!*()").find(ch) != std::string_view::npos) {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: "/" is 0x2f and becomes "%2f".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

std::string Base64(std::string_view text) {
    return Host::Base64::Encode(std::string(text));
}

std::string HuaweiPayload(const BuyItemInfo& info, const ordered_json& record) {
    // Encoding the signature keeps its own "+" and "=" apart from the separators of the joined
    // text: "a+b=" goes in as "a%2bb%3d".
    return Base64("client_order_id=" + Member(record, "order_id") + "&for_user=" + info.AccountID +
                  "&server_id=&product_id=" + Member(record, "product_id") + "&iap_data=" + Member(record, "iap_data") +
                  "&signature=" + FormEncode(Member(record, "signature")));
}

std::string FlexionPayloadText(const BuyItemInfo& info, const ordered_json& record, const std::string& env,
                               const std::string& paymentChannel) {
    return ("client_order_id=" + Member(record, "order_id") + "&for_user=" + info.AccountID +
            "&server_id=" + info.ServerID + "&product_id=" + Member(record, "product_id") +
            "&signature=" + Member(record, "signature") + "&receipt=" + Member(record, "receipt") + "&env=" + env +
            "&payment_channel=" + paymentChannel);
}

std::string GetText(const Platform::Android::JavaObject& object, const char* getter) {
    return object.Call<std::optional<std::string>>(getter).value_or(std::string());
}

ProductListText ReadProductList(const Platform::Android::Value& list, const char* idGetter, const char* priceGetter,
                                const char* countryGetter) {
    using Platform::Android::JavaObject;
    ProductListText text;
    const auto* ref = std::get_if<Platform::Android::ObjectRef>(&list);
    // No list returns the defaults, so a caller can tell size -1 from an empty list's 0.
    if (!ref || !*ref) return text;
    const JavaObject products(*ref);
    text.size = products.Call<std::int32_t>("size");
    ordered_json array = ordered_json::array();
    for (std::int32_t i = 0; i < text.size; ++i) {
        const auto product = products.Call<JavaObject>("get", i);
        // Three pairs that each start with a string make nlohmann build an object here, not nested
        // arrays.
        array.push_back({{"product_id", GetText(product, idGetter)},
                         {"formatted_price", GetText(product, priceGetter)},
                         {"price_country", countryGetter ? GetText(product, countryGetter) : std::string()}});
    }
    text.json = array.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return text;
}

}  // namespace Vyn::StoreChannelText
