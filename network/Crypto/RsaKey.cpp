/*
 * Wraps one OpenSSL key, which Generate or ImportParameters fills and the destructor frees.
 * Parameters cross the border as big-endian byte arrays, turned into the library's numbers by
 * ToBigNum and back by GetParam. Encrypt and Decrypt share Oaep, which makes a new context per
 * call and leaves nothing behind in the object. Library failures come out as
 * CryptographicException, and the smart pointers release temporary objects on those paths too.
 */
#include "network/Crypto/RsaKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "network/Crypto/CryptoExceptions.h"

namespace Crypto {

namespace {

using BigNum = std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>;
using Context = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// Reads the bytes as big-endian. The deleter wipes the number before freeing it, since it may be a
// private value.
BigNum ToBigNum(const Host::Bytes& bytes) {
    BigNum bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), &BN_clear_free);
    if (!bn) throw CryptographicException("RSA: out of memory");
    return bn;
}

Host::Bytes GetParam(EVP_PKEY* key, const char* name, int padTo) {
    // Starting from null makes the library allocate the number, which then belongs to this
    // function.
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1) throw CryptographicException("RSA: the key has no such value");
    BigNum bn(raw, &BN_clear_free);
    // A number drops its leading zero bytes, so fixed-width fields are padded back: a D of 255
    // significant bytes under a 256-byte modulus comes out as 256. With `padTo` 0 the natural
    // length stays, so exponent 65537 gives 01 00 01.
    const int size = std::max(padTo, BN_num_bytes(bn.get()));
    Host::Bytes out(size);
    BN_bn2binpad(bn.get(), out.data(), size);
    return out;
}

Context MakeContext(EVP_PKEY* key) {
    if (key == nullptr) throw CryptographicException("RSA: no key");
    Context ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), &EVP_PKEY_CTX_free);
    if (!ctx) throw CryptographicException("RSA: out of memory");
    return ctx;
}

// Must follow the encrypt or decrypt init, because the padding belongs to the operation started on
// the context. Both sides need the same digests, so changing one here breaks exchange with
// existing peers.
void SetOaep(EVP_PKEY_CTX* ctx) {
    if (EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1()) != 1 || EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1()) != 1)
        throw CryptographicException("RSA: OAEP padding could not be set up");
}

}  // namespace

RsaKey::~RsaKey() {
    EVP_PKEY_free(key_);
}

RsaKey RsaKey::Generate(int bits) {
    RsaKey rsa;
    rsa.key_ = EVP_RSA_gen(static_cast<unsigned>(bits));
    if (rsa.key_ == nullptr) throw CryptographicException("RSA: key generation failed");
    return rsa;
}

void RsaKey::ImportParameters(const RSAParameters& p) {
    const bool anyPrivate = !p.D.empty() || !p.P.empty() || !p.Q.empty() || !p.DP.empty() || !p.DQ.empty() ||
                            !p.InverseQ.empty();
    const bool allPrivate = !p.D.empty() && !p.P.empty() && !p.Q.empty() && !p.DP.empty() && !p.DQ.empty() &&
                            !p.InverseQ.empty();
    // The private values come all together or not at all: Modulus, Exponent and D alone are
    // refused, although D would be enough in mathematics.
    if (p.Modulus.empty() || p.Exponent.empty() || (anyPrivate && !allPrivate))
        throw CryptographicException("The specified RSA parameters are not valid.");

    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(), &OSSL_PARAM_BLD_free);
    if (!build) throw CryptographicException("RSA: out of memory");
    // The builder keeps pointers to the pushed numbers until OSSL_PARAM_BLD_to_param has run, so
    // this list holds them alive. Its growth moves only the owning pointers, not the numbers.
    std::vector<BigNum> values;
    const auto push = [&](const char* name, const Host::Bytes& bytes) {
        values.push_back(ToBigNum(bytes));
        if (OSSL_PARAM_BLD_push_BN(build.get(), name, values.back().get()) != 1)
            throw CryptographicException("RSA: out of memory");
    };
    push(OSSL_PKEY_PARAM_RSA_N, p.Modulus);
    push(OSSL_PKEY_PARAM_RSA_E, p.Exponent);
    if (allPrivate) {
        push(OSSL_PKEY_PARAM_RSA_D, p.D);
        push(OSSL_PKEY_PARAM_RSA_FACTOR1, p.P);
        push(OSSL_PKEY_PARAM_RSA_FACTOR2, p.Q);
        push(OSSL_PKEY_PARAM_RSA_EXPONENT1, p.DP);
        push(OSSL_PKEY_PARAM_RSA_EXPONENT2, p.DQ);
        push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, p.InverseQ);
    }
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(build.get()),
                                                                  &OSSL_PARAM_free);
    Context ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), &EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, allPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        throw CryptographicException("The specified RSA parameters are not valid.");
    // The old key goes only once the new one exists, so a failed import leaves the object with the
    // key it had.
    EVP_PKEY_free(key_);
    key_ = key;
}

bool RsaKey::HasPrivateKey() const {
    if (key_ == nullptr) return false;
    BIGNUM* d = nullptr;
    // Asks for D and looks only at whether the library has it; the copy handed out is wiped and
    // freed at once.
    const bool has = EVP_PKEY_get_bn_param(key_, OSSL_PKEY_PARAM_RSA_D, &d) == 1;
    BN_clear_free(d);
    return has;
}

RSAParameters RsaKey::ExportParameters(bool includePrivateParameters) const {
    if (key_ == nullptr) throw CryptographicException("RSA: no key");
    RSAParameters p;
    p.Modulus = GetParam(key_, OSSL_PKEY_PARAM_RSA_N, 0);
    p.Exponent = GetParam(key_, OSSL_PKEY_PARAM_RSA_E, 0);
    // The private fields stay empty here, the form ImportParameters takes as a public key.
    if (!includePrivateParameters) return p;
    if (!HasPrivateKey()) throw CryptographicException("RSA: the key has no private part");
    // Rounds up, so a 256-byte modulus gives 128 and a 129-byte one 65. The primes and the values
    // derived from them are padded to this width, D to that of the modulus.
    const int half = static_cast<int>((p.Modulus.size() + 1) / 2);
    p.D = GetParam(key_, OSSL_PKEY_PARAM_RSA_D, static_cast<int>(p.Modulus.size()));
    p.P = GetParam(key_, OSSL_PKEY_PARAM_RSA_FACTOR1, half);
    p.Q = GetParam(key_, OSSL_PKEY_PARAM_RSA_FACTOR2, half);
    p.DP = GetParam(key_, OSSL_PKEY_PARAM_RSA_EXPONENT1, half);
    p.DQ = GetParam(key_, OSSL_PKEY_PARAM_RSA_EXPONENT2, half);
    p.InverseQ = GetParam(key_, OSSL_PKEY_PARAM_RSA_COEFFICIENT1, half);
    return p;
}

namespace {

// One OAEP operation: `init` and `run` are the library's encrypt or decrypt pair.
Host::Bytes Oaep(EVP_PKEY* key, std::span<const std::uint8_t> data, int (*init)(EVP_PKEY_CTX*),
                 int (*run)(EVP_PKEY_CTX*, unsigned char*, std::size_t*, const unsigned char*, std::size_t),
                 const char* what) {
    Context ctx = MakeContext(key);
    if (init(ctx.get()) != 1) throw CryptographicException(std::string("RSA: ") + what + " could not start");
    SetOaep(ctx.get());
    std::size_t size = 0;
    Host::Bytes out;
    // The first run, without an output buffer, only reports how much room is needed; the second
    // does the work and sets `size` to the bytes written. A decrypted text is usually shorter than
    // that room, hence the second resize.
    if (run(ctx.get(), nullptr, &size, data.data(), data.size()) == 1) {
        out.resize(size);
        if (run(ctx.get(), out.data(), &size, data.data(), data.size()) == 1) {
            out.resize(size);
            return out;
        }
    }
    // Both runs end in this one message, which does not tell why the library refused.
    throw CryptographicException(std::string("RSA: ") + what + " failed");
}

}  // namespace

// OAEP mixes in random bytes, so encrypting the same data twice gives different results; tests can
// compare only what comes back from Decrypt.
Host::Bytes RsaKey::Encrypt(std::span<const std::uint8_t> data) const {
    return Oaep(key_, data, &EVP_PKEY_encrypt_init, &EVP_PKEY_encrypt, "encryption");
}

// Needs a key imported or generated with its private part; a public key ends in
// CryptographicException.
Host::Bytes RsaKey::Decrypt(std::span<const std::uint8_t> data) const {
    return Oaep(key_, data, &EVP_PKEY_decrypt_init, &EVP_PKEY_decrypt, "decryption");
}

}  // namespace Crypto
