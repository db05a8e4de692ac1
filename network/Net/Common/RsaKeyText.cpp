/*
 * Both checks hand a non-empty text to the Rsa parser and turn any std::exception into false, so
 * callers can test untrusted text without a try block.
 */
#include "network/Net/Common/RsaKeyText.h"

#include <exception>

#include "network/Crypto/Rsa.h"

namespace Net::Common {

bool IsPublicKeyText(std::string_view key) {
    try {
        return !key.empty() && Crypto::Rsa::CheckIsPub(key);
    } catch (const std::exception&) {
        return false;
    }
}

bool IsKeyPairText(std::string_view key) {
    try {
        return !key.empty() && Crypto::Rsa::CheckIsKey(key);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Net::Common
