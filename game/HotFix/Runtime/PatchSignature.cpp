/*
 * Verify decodes the Base64 key and hands it to VerifyWithRawKey, which checks size and magic
 * before slicing the file, then rebuilds the signed message and has OpenSSL check it. A refusal
 * gives nullopt and a reason in `error`. The text returned is a view into the caller's `file`, so
 * that buffer must outlive it.
 */
#include "game/HotFix/Runtime/PatchSignature.h"

#include <openssl/evp.h>

#include <memory>

#include "host/base/Base64.h"

namespace Brask::HotFix::PatchSignature {

namespace {
// Callers drop the false through a comma operator and return nullopt; a null `error` discards the
// reason.
bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}
}  // namespace

// The zero byte keeps name and body apart: without it "ab" + "c" and "a" + "bc" would sign the
// same bytes.
std::string SignedMessage(std::string_view name, std::string_view body) {
    std::string message;
    message.reserve(kMagic.size() + name.size() + 1 + body.size());
    message.append(kMagic).append(name).push_back('\0');
    message.append(body);
    return message;
}

std::optional<std::string_view> VerifyWithRawKey(std::string_view file, std::string_view name,
                                                 std::string_view rawPublicKey, std::string* error) {
    if (rawPublicKey.size() != kPublicKeySize) return Fail(error, "no valid public key is configured"), std::nullopt;
    if (file.size() > kMaxFileSize) return Fail(error, "the patch file is too large"), std::nullopt;
    // At least 8 + 64 = 72 bytes must be present, or the second substr below would throw; exactly
    // 72 means an empty body.
    if (file.size() < kMagic.size() + kSignatureSize || file.substr(0, kMagic.size()) != kMagic)
        return Fail(error, "the file is not a signed patch"), std::nullopt;
    const std::string_view signature = file.substr(kMagic.size(), kSignatureSize);
    const std::string_view body = file.substr(kMagic.size() + kSignatureSize);

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(rawPublicKey.data()), rawPublicKey.size()),
        &EVP_PKEY_free);
    if (!key) return Fail(error, "no valid public key is configured"), std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Fail(error, "the signature check could not start"), std::nullopt;
    const std::string message = SignedMessage(name, body);
    // OpenSSL answers 0 for a mismatch and may answer a negative value for other errors, so only 1
    // is accepted.
    if (EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
        return Fail(error, "the signature does not verify"), std::nullopt;
    return body;
}

std::optional<std::string_view> Verify(std::string_view file, std::string_view name, std::string_view publicKeyBase64,
                                       std::string* error) {
    if (publicKeyBase64.empty()) return Fail(error, "no public key is configured"), std::nullopt;
    const std::optional<Host::Bytes> key = Host::Base64::Decode(publicKeyBase64);
    if (!key) return Fail(error, "no valid public key is configured"), std::nullopt;
    return VerifyWithRawKey(file, name, std::string_view(reinterpret_cast<const char*>(key->data()), key->size()),
                            error);
}

}  // namespace Brask::HotFix::PatchSignature
