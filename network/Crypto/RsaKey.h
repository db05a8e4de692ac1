// Crypto::RsaKey: one RSA key (public, or with its private part) over the cryptographic library:
// import and export of its parameters, generation, and RSAES-OAEP with SHA-1 and MGF1-SHA-1. One
// thread at a time; failures are CryptographicException, never carrying key material.
#pragma once

#include <cstdint>
#include <span>

#include "host/base/Bytes.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace Crypto {

// Big-endian unsigned integers; an empty one is absent.
struct RSAParameters {
    Host::Bytes Modulus;
    Host::Bytes Exponent;
    Host::Bytes P;
    Host::Bytes Q;
    Host::Bytes DP;
    Host::Bytes DQ;
    Host::Bytes InverseQ;
    Host::Bytes D;
};

class RsaKey {
public:
    // No key yet: every operation but ImportParameters fails.
    RsaKey() = default;
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;
    RsaKey(RsaKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }

    static RsaKey Generate(int bits);

    // Modulus and Exponent make a public key; with D the private parts P, Q, DP, DQ and InverseQ
    // must all be present too.
    void ImportParameters(const RSAParameters& parameters);
    // The private values padded as the key form writes them: D to the modulus's length, the
    // others to half of it.
    RSAParameters ExportParameters(bool includePrivateParameters) const;
    bool HasPrivateKey() const;

    Host::Bytes Encrypt(std::span<const std::uint8_t> data) const;
    Host::Bytes Decrypt(std::span<const std::uint8_t> data) const;

private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace Crypto
