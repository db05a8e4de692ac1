/*
 * Checks the counter-mode AES transform against published vectors and against single AES blocks
 * made directly with OpenSSL. Counter mode XORs data with encrypted counter values, so feeding
 * zeros to the transform lays the keystream bare, and a 16-byte piece of it can be compared with
 * the encrypted counter it should come from. A transform keeps its place in the keystream between
 * calls, so a test that needs the start again builds a new one.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Crypto/CounterModeCryptoTransform.h"
#include "network/Crypto/CryptoExceptions.h"

namespace {

using namespace Crypto;

Host::Bytes FromHex(std::string_view hex) {
    Host::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// One AES block encrypted without any mode, the oracle of the keystream blocks.
Host::Bytes AesBlock(const Host::Bytes& key, const Host::Bytes& block) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    // Sixteen bytes are exactly one block, so with padding off the update call writes the whole
    // result and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Host::Bytes out(16);
    int n = 0;
    EVP_EncryptUpdate(ctx, out.data(), &n, block.data(), 16);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

const Host::Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Aes kAes;

// The keystream itself: `n` bytes transformed from zeros.
Host::Bytes Keystream(CounterModeCryptoTransform& t, std::size_t n) {
    // XOR with zero leaves the keystream unchanged. The call also moves `t` on, so a second call
    // returns the bytes that follow.
    return t.TransformFinalBlock(Host::Bytes(n), 0, static_cast<int>(n));
}

TEST(CounterModeTest, NistVectors) {
    // SP 800-38A F.5.1, CTR-AES128.Encrypt; the second block's counter carries out of its last byte.
    const Host::Bytes counter = FromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
    const Host::Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Host::Bytes cipher = FromHex(
        "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
        "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee");
    CounterModeCryptoTransform encrypt(&kAes, kKey, counter);
    EXPECT_EQ(encrypt.TransformFinalBlock(plain, 0, 64), cipher);
    // Decryption is the same XOR, but it needs a new transform: the first one has already moved
    // four blocks past `counter`.
    CounterModeCryptoTransform decrypt(&kAes, kKey, counter);
    Host::Bytes back(64);
    EXPECT_EQ(decrypt.TransformBlock(cipher, 0, 64, back, 0), 64);
    EXPECT_EQ(back, plain);
    EXPECT_EQ(encrypt.InputBlockSize(), 16);
    EXPECT_TRUE(encrypt.CanTransformMultipleBlocks());
    EXPECT_FALSE(encrypt.CanReuseTransform());
}

TEST(CounterModeTest, TheKeystreamRunsOnAcrossCalls) {
    const Host::Bytes counter(16, 0x11);
    CounterModeCryptoTransform whole(&kAes, kKey, counter);
    const Host::Bytes stream = Keystream(whole, 48);
    // With {20, 12} the first call ends 4 bytes into the second block, and the next must use that
    // block's other 12 bytes before moving the counter. {10, 6} stays within one block and {16,
    // 16, 16} cuts only at block edges.
    const std::vector<std::vector<std::size_t>> splits = {{10, 6}, {20, 12}, {1, 1, 30, 16}, {16, 16, 16}};
    for (const auto& split : splits) {
        CounterModeCryptoTransform pieces(&kAes, kKey, counter);
        Host::Bytes joined;
        for (const std::size_t n : split) {
            const Host::Bytes part = Keystream(pieces, n);
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(joined, Host::Bytes(stream.begin(), stream.begin() + joined.size()));
    }
    EXPECT_EQ(Host::Bytes(stream.begin(), stream.begin() + 16), AesBlock(kKey, counter));
}

TEST(CounterModeTest, TheCounterCarriesAndWraps) {
    struct Case {
        const char* counter;
        const char* next;
    };
    // The counter is one big-endian 128-bit number: 00ff becomes 0100, eight ff bytes carry into
    // the 07 before them, and all ff starts again from zero.
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "000102030405060708090a0b0c0d0e10"},
        {"000102030405060708090a0b0c0d00ff", "000102030405060708090a0b0c0d0100"},
        {"0001020304050607ffffffffffffffff", "00010203040506080000000000000000"},
        {"ffffffffffffffffffffffffffffffff", "00000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        const Host::Bytes counter = FromHex(c.counter);
        Host::Bytes next = FromHex(c.next);
        next.resize(16);
        CounterModeCryptoTransform t(&kAes, kKey, counter);
        // Two blocks are asked for because the second is the first to show the incremented
        // counter.
        const Host::Bytes stream = Keystream(t, 32);
        EXPECT_EQ(Host::Bytes(stream.begin(), stream.begin() + 16), AesBlock(kKey, counter));
        EXPECT_EQ(Host::Bytes(stream.begin() + 16, stream.end()), AesBlock(kKey, next));
    }
}

TEST(CounterModeTest, ArgumentsAreCheckedInOrderAndCopied) {
    const Host::Bytes counter(16, 0);
    const auto missing = [](auto make) {
        try {
            make();
        } catch (const ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("none");
    };
    // The later arguments are missing too, so the name reported shows which check comes first.
    EXPECT_EQ(missing([&] { CounterModeCryptoTransform(nullptr, std::nullopt, std::nullopt); }), "symmetricAlgorithm");
    EXPECT_EQ(missing([&] { CounterModeCryptoTransform(&kAes, std::nullopt, std::nullopt); }), "key");
    EXPECT_EQ(missing([&] { CounterModeCryptoTransform(&kAes, kKey, std::nullopt); }), "counter");
    try {
        CounterModeCryptoTransform(&kAes, kKey, Host::Bytes(15));
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Counter size must be same as block size (actual: 15, expected: 16)");
    }
    EXPECT_THROW(CounterModeCryptoTransform(&kAes, Host::Bytes(15), counter), CryptographicException);

    Host::Bytes key = kKey, mutableCounter = counter;
    CounterModeCryptoTransform t(&kAes, key, mutableCounter);
    // Changing the caller's arrays after construction must not reach the transform, whose output
    // is still that of the original key and zero counter.
    key[0] ^= 0xFF;
    mutableCounter[15] = 9;
    EXPECT_EQ(Keystream(t, 16), AesBlock(kKey, counter));
    EXPECT_THROW(t.TransformFinalBlock(Host::Bytes(4), 2, 3), std::out_of_range);
}

TEST(CounterModeTest, EncryptorAndDecryptorAppendToTheStream) {
    const Host::Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    AesEncryptor encryptor(kKey, kKey);
    Net::Common::PooledMemoryStream out;
    // A byte already in the stream shows that output goes after it: 1 + 5 bytes give length 6.
    out.Write(Host::Bytes{0xEE});
    EXPECT_EQ(encryptor.Encrypt(data, 2, 5, out), 5);
    EXPECT_EQ(out.Length(), 6u);
    EXPECT_EQ(out.Position(), 6u);
    EXPECT_THROW(encryptor.Encrypt(data, 4, 5, out), std::out_of_range);

    AesDecryptor decryptor(kKey, kKey);
    Net::Common::PooledMemoryStream back;
    // Leaves out the 0xEE. The rejected call above must have written nothing, or more than 5 bytes
    // would be decrypted here.
    const Host::Bytes cipher(out.Data().begin() + 1, out.Data().end());
    EXPECT_EQ(decryptor.Decrypt(cipher, back, 0, -1), 5);
    EXPECT_EQ(back.ToArray(), (Host::Bytes{3, 4, 5, 6, 7}));
}

}  // namespace
