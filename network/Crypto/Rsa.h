// Crypto::Rsa: RSA-OAEP (SHA-1, MGF1-SHA-1) with keys given as text in the XML key form, and the
// checks of that form. Every call reads the key text afresh and keeps nothing. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/base/Bytes.h"

namespace Crypto {

class Rsa {
public:
    // The size of the pairs Key makes.
    static constexpr int kKeyBits = 2048;

    // A new key pair, as key text with and without the private part. A failure propagates.
    static void Key(std::string& privateKey, std::string& publicKey);

    // The text's UTF-16LE bytes encrypted, as Base64; on failure the exception is logged (never
    // the key text), `result` is empty and the answer false.
    static bool Encrypt(std::string_view publicKey, std::string_view text, std::string& result);
    static bool Encrypt(std::string_view publicKey, std::span<const std::uint8_t> data,
                        std::optional<Host::Bytes>& result);
    // The Base64 ciphertext decrypted and read as UTF-16LE; failures as Encrypt.
    static bool Decrypt(std::string_view privateKey, std::string_view base64, std::string& result);
    static bool Decrypt(std::string_view privateKey, std::span<const std::uint8_t> data,
                        std::optional<Host::Bytes>& result);

    // True for a public key: Modulus and Exponent present and none of the private elements
    // (presence counts, not content). False for another root element; XmlException or
    // FormatException for text that is not XML or a value that is not Base64.
    static bool CheckIsPub(std::string_view key);
    // True when all eight elements are present; otherwise as CheckIsPub.
    static bool CheckIsKey(std::string_view key);
};

}  // namespace Crypto
