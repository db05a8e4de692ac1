#include "host/base/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <climits>
#include <stdexcept>

#include "host/base/Base64.h"

namespace Host::Digest {

namespace {
Bytes Run(const EVP_MD* md, ByteView data) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    // Only fails when the library cannot allocate; that is not an input error.
    if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1)
        throw std::runtime_error("digest computation failed");
    out.resize(len);
    return out;
}
}  // namespace

Bytes Md5(ByteView data) {
    return Run(EVP_md5(), data);
}
Bytes Sha1(ByteView data) {
    return Run(EVP_sha1(), data);
}
Bytes Sha256(ByteView data) {
    return Run(EVP_sha256(), data);
}

Bytes HmacSha256(ByteView key, ByteView data) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("HMAC key too long");
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(), &len))
        throw std::runtime_error("HMAC computation failed");
    out.resize(len);
    return out;
}

struct Hasher::State {
    const EVP_MD* md;
    EVP_MD_CTX* ctx;
};

Hasher::Hasher(Algorithm algorithm) : state_(std::make_unique<State>()) {
    state_->md = algorithm == Algorithm::Md5 ? EVP_md5() : algorithm == Algorithm::Sha1 ? EVP_sha1() : EVP_sha256();
    state_->ctx = EVP_MD_CTX_new();
    if (!state_->ctx || EVP_DigestInit_ex(state_->ctx, state_->md, nullptr) != 1) {
        EVP_MD_CTX_free(state_->ctx);
        throw std::runtime_error("digest initialisation failed");
    }
}

Hasher::~Hasher() {
    EVP_MD_CTX_free(state_->ctx);
}

void Hasher::Update(ByteView data) {
    if (!data.empty() && EVP_DigestUpdate(state_->ctx, data.data(), data.size()) != 1)
        throw std::runtime_error("digest update failed");
}

Bytes Hasher::Final() {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(state_->ctx, out.data(), &len) != 1 || EVP_DigestInit_ex(state_->ctx, state_->md, nullptr) != 1)
        throw std::runtime_error("digest computation failed");
    out.resize(len);
    return out;
}

std::string Md5Hex(ByteView data) {
    return Hex::Encode(Md5(data));
}
std::string Sha1Hex(ByteView data) {
    return Hex::Encode(Sha1(data));
}
std::string Sha256Hex(ByteView data) {
    return Hex::Encode(Sha256(data));
}
std::string HmacSha256Hex(ByteView key, ByteView data) {
    return Hex::Encode(HmacSha256(key, data));
}

std::uint32_t Crc32(ByteView data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {  // zlib takes 32-bit lengths
        const uInt chunk = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
        crc = crc32(crc, p, chunk);
        p += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace Host::Digest
