/*
 * Makes a throwaway Ed25519 pair and builds signed patch files with it. The constructor generates
 * the pair, and the const methods then read it to export the public half or sign. A signature made
 * by one instance verifies only under that instance's public key.
 */
#include "game/HotFix/tests/PatchTestKeys.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "game/HotFix/Runtime/PatchSignature.h"
#include "host/base/Base64.h"

namespace Brask::HotFix::Testing {

struct PatchTestKeys::Key {
    EVP_PKEY* pkey = nullptr;
    // Also runs on null when key generation throws; EVP_PKEY_free ignores null.
    ~Key() { EVP_PKEY_free(pkey); }
};

PatchTestKeys::PatchTestKeys() : key_(std::make_unique<Key>()) {
    key_->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!key_->pkey) throw std::runtime_error("no Ed25519 key pair");
}

// Defined here because the unique_ptr needs the complete Key to delete it.
PatchTestKeys::~PatchTestKeys() = default;

std::string PatchTestKeys::RawPublicKey() const {
    std::string raw(PatchSignature::kPublicKeySize, '\0');
    std::size_t length = raw.size();
    EVP_PKEY_get_raw_public_key(key_->pkey, reinterpret_cast<unsigned char*>(raw.data()), &length);
    return raw;
}

std::string PatchTestKeys::PublicKeyBase64() const {
    const std::string raw = RawPublicKey();
    return Host::Base64::Encode(raw);
}

// The name is signed but not written into the file, so a verifier has to supply the same name.
std::string PatchTestKeys::Sign(std::string_view name, std::string_view body) const {
    const std::string message = PatchSignature::SignedMessage(name, body);
    std::string signature(PatchSignature::kSignatureSize, '\0');
    std::size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The digest argument stays null because Ed25519 hashes internally.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->pkey);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    EVP_MD_CTX_free(context);
    // Magic, signature, body: the order in which a reader cuts the file.
    return std::string(PatchSignature::kMagic) + signature + std::string(body);
}

}  // namespace Brask::HotFix::Testing
