#include "host/base/Ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace Host::Ed25519 {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

Bytes Raw(EVP_PKEY* key, bool isPrivate) {
    Bytes out(32);
    std::size_t length = out.size();
    const int ok = isPrivate ? EVP_PKEY_get_raw_private_key(key, out.data(), &length)
                             : EVP_PKEY_get_raw_public_key(key, out.data(), &length);
    if (ok != 1 || length != out.size()) return {};
    return out;
}

}  // namespace

std::optional<KeyPair> NewKeyPair() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) return std::nullopt;
    KeyPair pair{Raw(key.get(), false), Raw(key.get(), true)};
    if (pair.publicKey.empty() || pair.privateKey.empty()) return std::nullopt;
    return pair;
}

std::optional<Bytes> Sign(ByteView privateKey, ByteView data) {
    if (privateKey.size() != kPrivateKeyBytes) return std::nullopt;
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey.data(), privateKey.size()));
    Context context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return std::nullopt;
    Bytes signature(kSignatureBytes);
    std::size_t length = signature.size();
    if (EVP_DigestSign(context.get(), signature.data(), &length, data.data(), data.size()) != 1 ||
        length != kSignatureBytes)
        return std::nullopt;
    return signature;
}

bool Verify(ByteView publicKey, ByteView data, ByteView signature) {
    if (publicKey.size() != kPublicKeyBytes || signature.size() != kSignatureBytes) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    Context context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

}  // namespace Host::Ed25519
