/*
 * Puts text and byte interfaces over RsaKey. Each encrypt or decrypt call clears its result,
 * builds a key from the XML text, and assigns the result only when the whole chain has succeeded;
 * Logged turns an exception on the way into a log entry and false. Key and the two checks run
 * outside Logged, so their exceptions reach the caller.
 */
#include "network/Crypto/Rsa.h"

#include <exception>

#include "host/base/Base64.h"
#include "host/base/Log.h"
#include "host/base/Utf8.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Crypto/RsaExtention.h"
#include "network/Crypto/RsaKey.h"
#include "network/Crypto/RsaKeyXml.h"

namespace Crypto {

namespace {

// Writes the low byte of each unit first whatever the machine's byte order, so "A" becomes 41 00.
// FromUtf16LeBytes is the inverse and must keep the same order.
Host::Bytes Utf16LeBytes(std::string_view text) {
    const std::u16string units = Host::Utf8::ToUtf16(text);
    Host::Bytes out;
    out.reserve(units.size() * 2);
    for (const char16_t u : units) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

// An odd last byte reads as U+FFFD, as a UTF-16 decoder does.
std::string FromUtf16LeBytes(const Host::Bytes& bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    if (bytes.size() % 2 != 0) units.push_back(u'\uFFFD');
    return Host::Utf8::FromUtf16(units);
}

RsaKey FromKeyText(std::string_view key) {
    RsaKey rsa;
    RsaExtention::fromXmlString(rsa, key);
    return rsa;
}

// Runs `work`, logging its failure; the messages of this package's failures carry no key text.
template <typename Work>
bool Logged(Work&& work) {
    // Catches what derives from std::exception, which covers all the exception types of
    // CryptoExceptions.h; anything else passes through.
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        Host::Log::Exception(e);
        return false;
    }
}

// Reports which elements exist, by their index in ReadKeyElements, and sets `keyForm` to false
// when there is no element set, so that callers can tell a foreign root from a key with nothing in
// it.
std::array<bool, Detail::kKeyElementCount> Present(std::string_view key, bool& keyForm) {
    std::array<bool, Detail::kKeyElementCount> present{};
    const auto elements = Detail::ReadKeyElements(key);
    keyForm = elements.has_value();
    if (elements)
        for (std::size_t i = 0; i < Detail::kKeyElementCount; ++i) present[i] = (*elements)[i].has_value();
    return present;
}

}  // namespace

void Rsa::Key(std::string& privateKey, std::string& publicKey) {
    const RsaKey rsa = RsaKey::Generate(kKeyBits);
    privateKey = RsaExtention::toXmlString(rsa, true);
    publicKey = RsaExtention::toXmlString(rsa, false);
}

bool Rsa::Encrypt(std::string_view publicKey, std::string_view text, std::string& result) {
    result.clear();
    // OAEP with SHA-1 leaves 214 bytes of a 2048-bit block for data, so such a key takes at most
    // 107 UTF-16 units; longer text ends in a logged failure.
    return Logged([&] { result = Host::Base64::Encode(FromKeyText(publicKey).Encrypt(Utf16LeBytes(text))); });
}

bool Rsa::Encrypt(std::string_view publicKey, std::span<const std::uint8_t> data, std::optional<Host::Bytes>& result) {
    result.reset();
    return Logged([&] { result = FromKeyText(publicKey).Encrypt(data); });
}

bool Rsa::Decrypt(std::string_view privateKey, std::string_view base64, std::string& result) {
    result.clear();
    return Logged([&] {
        const RsaKey rsa = FromKeyText(privateKey);
        const auto cipher = Host::Base64::Decode(base64);
        // Thrown inside the work so that Logged reports it like any other failure. The key is read
        // first, so with both inputs bad the key's error is the one logged.
        if (!cipher) throw FormatException("The input is not a valid Base-64 string.");
        result = FromUtf16LeBytes(rsa.Decrypt(*cipher));
    });
}

bool Rsa::Decrypt(std::string_view privateKey, std::span<const std::uint8_t> data, std::optional<Host::Bytes>& result) {
    result.reset();
    return Logged([&] { result = FromKeyText(privateKey).Decrypt(data); });
}

bool Rsa::CheckIsPub(std::string_view key) {
    bool keyForm = false;
    const auto present = Present(key, keyForm);
    // Indexes 0 and 1 are Modulus and Exponent, and the private elements start at 2, the order
    // fromXmlString also relies on.
    if (!keyForm || !present[0] || !present[1]) return false;
    for (std::size_t i = 2; i < Detail::kKeyElementCount; ++i)
        if (present[i]) return false;
    return true;
}

bool Rsa::CheckIsKey(std::string_view key) {
    bool keyForm = false;
    const auto present = Present(key, keyForm);
    if (!keyForm) return false;
    for (const bool p : present)
        if (!p) return false;
    return true;
}

}  // namespace Crypto
