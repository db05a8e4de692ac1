// Crypto::RsaExtention: RSA keys as text in the XML key form, "<RSAKeyValue>" holding Modulus and
// Exponent and, for a private key, P, Q, DP, DQ, InverseQ and D, each a big-endian unsigned integer
// in standard Base64. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "network/Crypto/RsaKey.h"

namespace Crypto::RsaExtention {

// Reads the key text into `rsa`: elements by name (others ignored, a repeated one replacing the
// earlier), absent ones left empty. XmlException for text that is not well-formed XML,
// CryptographicException "Invalid XML RSA key." for another root element, FormatException for a
// value that is not Base64, CryptographicException for parameters that make no key.
void fromXmlString(RsaKey& rsa, std::string_view xmlString);
// The key's text, with the private part or without: the elements in the order above, no white
// space and no declaration.
std::string toXmlString(const RsaKey& rsa, bool includePrivateParameters);

}  // namespace Crypto::RsaExtention
