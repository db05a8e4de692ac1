// Host::Ed25519: signatures over bytes with Ed25519 (OpenSSL), keys as their 32 raw bytes and
// signatures as their 64. Verifying is what the app does; making keys and signing serve the
// tools and tests that produce signed files. Any thread.
#pragma once

#include <optional>
#include <string>

#include "host/base/Bytes.h"

namespace Host::Ed25519 {

constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kPrivateKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;

struct KeyPair {
    Bytes publicKey;
    Bytes privateKey;
};

// A new key pair from the system's random source; none when it gives nothing.
std::optional<KeyPair> NewKeyPair();
// The signature of `data`; none for a private key of the wrong length.
std::optional<Bytes> Sign(ByteView privateKey, ByteView data);
// Whether `signature` is a valid signature of exactly `data` under `publicKey`; false for a key
// or signature of the wrong length.
bool Verify(ByteView publicKey, ByteView data, ByteView signature);

}  // namespace Host::Ed25519
