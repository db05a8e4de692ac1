/*
 * Translates between key text and RSAParameters, leaving the judgement of the values to RsaKey:
 * reading collects what is there and imports it, writing exports first and then builds the text.
 */
#include "network/Crypto/RsaExtention.h"

#include "host/base/Base64.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Crypto/RsaKeyXml.h"

namespace Crypto::RsaExtention {

void fromXmlString(RsaKey& rsa, std::string_view xmlString) {
    const auto elements = Detail::ReadKeyElements(xmlString);
    if (!elements) throw CryptographicException("Invalid XML RSA key.");
    RSAParameters p;
    // The position in this list must match the element's index in ReadKeyElements; a swap would
    // put a value into the wrong parameter.
    Host::Bytes* fields[] = {&p.Modulus, &p.Exponent, &p.P, &p.Q, &p.DP, &p.DQ, &p.InverseQ, &p.D};
    // An absent element leaves its field empty, which is how ImportParameters tells a public key
    // from a private or incomplete one.
    for (std::size_t i = 0; i < Detail::kKeyElementCount; ++i)
        if ((*elements)[i]) *fields[i] = std::move(*(*elements)[i]);
    rsa.ImportParameters(p);
}

std::string toXmlString(const RsaKey& rsa, bool includePrivateParameters) {
    // Asking for the private part of a public key throws here, before any text is made.
    const RSAParameters p = rsa.ExportParameters(includePrivateParameters);
    std::string out = "<RSAKeyValue><Modulus>" + Host::Base64::Encode(p.Modulus) + "</Modulus><Exponent>" +
                      Host::Base64::Encode(p.Exponent) + "</Exponent>";
    if (includePrivateParameters) {
        const std::pair<const char*, const Host::Bytes*> parts[] = {{"P", &p.P},   {"Q", &p.Q},
                                                                     {"DP", &p.DP}, {"DQ", &p.DQ},
                                                                     {"InverseQ", &p.InverseQ}, {"D", &p.D}};
        for (const auto& [name, value] : parts)
            out += std::string("<") + name + ">" + Host::Base64::Encode(*value) + "</" + name + ">";
    }
    return out + "</RSAKeyValue>";
}

}  // namespace Crypto::RsaExtention
