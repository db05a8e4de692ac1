#include "host/testing/services/Wire.h"

#include <openssl/evp.h>

#include <map>

#include "host/net/WebRequest.h"

namespace Host::Testing::Services {

std::string FormDecode(std::string_view text) {
    return Host::WebRequest::UnescapeFormText(text);
}

std::vector<std::pair<std::string, std::string>> ParseFormFields(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> fields;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view part = text.substr(0, amp);
        if (!part.empty()) {
            const std::size_t eq = part.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(FormDecode(part), std::string());
            else
                fields.emplace_back(FormDecode(part.substr(0, eq)), FormDecode(part.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return fields;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    if (text.empty()) return out;
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

std::string Md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string CollectorSignature(const std::vector<std::pair<std::string, std::string>>& query, std::string_view body,
                               std::string_view signingKey) {
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : query) {
        if (name == "sign") continue;
        auto [it, inserted] = values.emplace(name, value);
        if (!inserted) it->second += "," + value;
    }
    std::string text;
    for (const auto& [name, value] : values) text += value;
    text += body;
    text += signingKey;
    return Md5Hex(text);
}

}  // namespace Host::Testing::Services
