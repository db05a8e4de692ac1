// The connection package's hot paths beside the library calls under them, on the same buffers in
// one run:
//   the counter-mode keystream (AesEncryptor)     EVP_EncryptUpdate with AES-128-CTR, and memcpy
//   ZLib.Zip / ZLib.UnZip                         LZ4_compress_default / LZ4_decompress_safe
//   packet encode and decode (plain, encrypted,   the same library calls, and memcpy; a compressed
//   compressed, compressed and encrypted)         and encrypted decode beside EVP + LZ4
//   Rsa.Encrypt / Rsa.Decrypt (key text read      EVP_PKEY_encrypt / EVP_PKEY_decrypt on a key
//   every call, as the key exchange does)         made once
//   the frame splitter on 64-byte frames          (frames per second)
// "allocs" is heap allocations per iteration: packet paths allocate nothing in the steady state.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstring>
#include <random>

#include "AllocationCounter.h"
#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Crypto/Rsa.h"
#include "network/Crypto/ZLib.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/SplitPack.h"

namespace {

const Host::Bytes kKey = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                          0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Game-message-like bytes: words from a small vocabulary with numbers, compressible as real
// payloads are, not as runs of one byte are.
Host::Bytes Payload(std::size_t n) {
    static const char* words[] = {"hero", "hammer", "wood", "stone", "wave", "villager", "task", "gold", "hp", "pos"};
    std::mt19937 rng(7);
    Host::Bytes out;
    while (out.size() < n) {
        const std::string w = std::string(words[rng() % 10]) + "=" + std::to_string(rng() % 1000) + ";";
        out.insert(out.end(), w.begin(), w.end());
    }
    out.resize(n);
    return out;
}

void Bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_CounterModeTransform(benchmark::State& state) {
    Host::Bytes buffer = Payload(state.range(0));
    Crypto::AesEncryptor encryptor(kKey, kKey);
    Measure(state, [&](int) {
        encryptor.Transform(buffer.data(), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    });
    Bytes(state);
}

void BM_EvpAes128Ctr(benchmark::State& state) {
    Host::Bytes buffer = Payload(state.range(0));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ctr(), nullptr, kKey.data(), kKey.data());
    Measure(state, [&](int) {
        int n = 0;
        EVP_EncryptUpdate(ctx, buffer.data(), &n, buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    });
    EVP_CIPHER_CTX_free(ctx);
    Bytes(state);
}

void BM_Memcpy(benchmark::State& state) {
    const Host::Bytes source = Payload(state.range(0));
    Host::Bytes target(source.size());
    Measure(state, [&](int) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    });
    Bytes(state);
}

void BM_ZLibZip(benchmark::State& state) {
    const Host::Bytes source = Payload(state.range(0));
    Net::Common::PooledMemoryStream out;
    Measure(state, [&](int) {
        out.SetLength(0);
        Crypto::ZLib::Zip(source, out);
        benchmark::DoNotOptimize(out.GetBuffer());
    });
    Bytes(state);
}

void BM_Lz4Compress(benchmark::State& state) {
    const Host::Bytes source = Payload(state.range(0));
    Host::Bytes out(LZ4_compressBound(static_cast<int>(source.size())));
    Measure(state, [&](int) {
        benchmark::DoNotOptimize(LZ4_compress_default(reinterpret_cast<const char*>(source.data()),
                                                      reinterpret_cast<char*>(out.data()),
                                                      static_cast<int>(source.size()), static_cast<int>(out.size())));
    });
    Bytes(state);
}

void BM_ZLibUnZip(benchmark::State& state) {
    const Host::Bytes zipped = Crypto::ZLib::Zip(Payload(state.range(0)), 0, -1);
    Net::Common::PooledMemoryStream out;
    Measure(state, [&](int) {
        out.SetLength(0);
        Crypto::ZLib::UnZip(zipped, out);
        benchmark::DoNotOptimize(out.GetBuffer());
    });
    Bytes(state);
}

void BM_Lz4Decompress(benchmark::State& state) {
    const Host::Bytes zipped = Crypto::ZLib::Zip(Payload(state.range(0)), 0, -1);
    Host::Bytes out(state.range(0));
    Measure(state, [&](int) {
        benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(zipped.data() + 4),
                                                     reinterpret_cast<char*>(out.data()),
                                                     static_cast<int>(zipped.size() - 4), static_cast<int>(out.size())));
    });
    Bytes(state);
}

// Encode with the encryption choice fixed: draw 7 leaves a packet plain, draw 2 encrypts it.
void Encode(benchmark::State& state, std::uint32_t draw) {
    const Host::Bytes payload = Payload(state.range(0));
    Crypto::AesEncryptor encryptor(kKey, kKey);
    Net::Common::CPack pack([draw] { return draw; });
    Net::Common::PooledMemoryStream out;
    int index = 0;
    Measure(state, [&](int) {
        out.SetLength(0);
        pack.Encode(payload, out, 0, static_cast<int>(payload.size()), &encryptor, index, 224);
        index = (index + 1) % 31;
        benchmark::DoNotOptimize(out.GetBuffer());
    });
    Bytes(state);
}
void BM_EncodePlain(benchmark::State& state) {
    Encode(state, 7);
}
void BM_EncodeEncrypted(benchmark::State& state) {
    Encode(state, 2);
}

// A body of the given flags over the payload (compressed as the flags say); every decode uses a
// fresh index 0 and a keystream that runs on, as the receiver's does. A compressed and encrypted
// body must decrypt to its block, so the sender's keystream encrypts it anew in step before each
// decode (its peer below does the same).
void Decode(benchmark::State& state, std::uint8_t flags) {
    Host::Bytes carried = Payload(state.range(0));
    if (flags & 0x80) carried = Crypto::ZLib::Zip(carried, 0, -1);
    Host::Bytes body{flags, 0, 0, 0, 0};
    body.insert(body.end(), carried.begin(), carried.end());
    const bool inStep = (flags & 0xC0) == 0xC0;
    Crypto::AesEncryptor sender(kKey, kKey);
    Crypto::AesDecryptor decryptor(kKey, kKey);
    Net::Common::CPack pack;
    Net::Common::PooledMemoryStream out;
    Measure(state, [&](int) {
        if (inStep) sender.Transform(carried.data(), body.data() + 5, carried.size());
        out.SetLength(0);
        pack.Decode(body, out, 0, static_cast<int>(body.size()), &decryptor, 0);
        benchmark::DoNotOptimize(out.GetBuffer());
    });
    Bytes(state);
}

// The peer of a compressed and encrypted decode: the sender's EVP_EncryptUpdate, the receiver's
// EVP_EncryptUpdate into a scratch buffer and LZ4_decompress_safe.
void BM_EvpCtrLz4Decode(benchmark::State& state) {
    const Host::Bytes zipped = Crypto::ZLib::Zip(Payload(state.range(0)), 0, -1);
    Host::Bytes wire(zipped.size()), scratch(zipped.size()), out(state.range(0));
    EVP_CIPHER_CTX* send = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* receive = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(send, EVP_aes_128_ctr(), nullptr, kKey.data(), kKey.data());
    EVP_EncryptInit_ex(receive, EVP_aes_128_ctr(), nullptr, kKey.data(), kKey.data());
    const int n = static_cast<int>(zipped.size());
    Measure(state, [&](int) {
        int written = 0;
        EVP_EncryptUpdate(send, wire.data(), &written, zipped.data(), n);
        EVP_EncryptUpdate(receive, scratch.data(), &written, wire.data(), n);
        benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(scratch.data() + 4),
                                                     reinterpret_cast<char*>(out.data()), n - 4,
                                                     static_cast<int>(out.size())));
    });
    EVP_CIPHER_CTX_free(send);
    EVP_CIPHER_CTX_free(receive);
    Bytes(state);
}
void BM_DecodePlain(benchmark::State& state) {
    Decode(state, 0x00);
}
void BM_DecodeEncrypted(benchmark::State& state) {
    Decode(state, 0x40);
}
void BM_DecodeCompressed(benchmark::State& state) {
    Decode(state, 0x80);
}
void BM_DecodeCompressedEncrypted(benchmark::State& state) {
    Decode(state, 0xC0);
}

struct RsaPair {
    std::string privateKey, publicKey;
    RsaPair() { Crypto::Rsa::Key(privateKey, publicKey); }
};
const RsaPair& Pair() {
    static const RsaPair pair;
    return pair;
}
const Host::Bytes kSecret(16, 0x5A);

void BM_RsaEncrypt(benchmark::State& state) {
    Pair();  // made before the timed loop
    std::optional<Host::Bytes> out;
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::Rsa::Encrypt(Pair().publicKey, kSecret, out));
}

void BM_RsaDecrypt(benchmark::State& state) {
    std::optional<Host::Bytes> cipher, out;
    Crypto::Rsa::Encrypt(Pair().publicKey, kSecret, cipher);
    for (auto _ : state) benchmark::DoNotOptimize(Crypto::Rsa::Decrypt(Pair().privateKey, *cipher, out));
}

EVP_PKEY_CTX* OaepContext(EVP_PKEY* key, bool encrypt) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING);
    EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1());
    EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1());
    return ctx;
}

EVP_PKEY* TheEvpKey() {
    static EVP_PKEY* key = EVP_RSA_gen(2048);
    return key;
}

void BM_EvpRsaEncrypt(benchmark::State& state) {
    TheEvpKey();
    EVP_PKEY_CTX* ctx = OaepContext(TheEvpKey(), true);
    Host::Bytes out(256);
    for (auto _ : state) {
        std::size_t n = out.size();
        benchmark::DoNotOptimize(EVP_PKEY_encrypt(ctx, out.data(), &n, kSecret.data(), kSecret.size()));
    }
    EVP_PKEY_CTX_free(ctx);
}

void BM_EvpRsaDecrypt(benchmark::State& state) {
    EVP_PKEY_CTX* enc = OaepContext(TheEvpKey(), true);
    Host::Bytes cipher(256), out(256);
    std::size_t n = cipher.size();
    EVP_PKEY_encrypt(enc, cipher.data(), &n, kSecret.data(), kSecret.size());
    EVP_PKEY_CTX_free(enc);
    EVP_PKEY_CTX* ctx = OaepContext(TheEvpKey(), false);
    for (auto _ : state) {
        std::size_t m = out.size();
        benchmark::DoNotOptimize(EVP_PKEY_decrypt(ctx, out.data(), &m, cipher.data(), cipher.size()));
    }
    EVP_PKEY_CTX_free(ctx);
}

// 64-byte frames arriving in full 4096-byte reads; the consumer only looks at each frame.
void BM_SplitPack64(benchmark::State& state) {
    constexpr int kFrame = 64;
    Host::Bytes stream;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t n = kFrame - 4;
        stream.insert(stream.end(), reinterpret_cast<const std::uint8_t*>(&n), reinterpret_cast<const std::uint8_t*>(&n) + 4);
        stream.insert(stream.end(), kFrame - 4, static_cast<std::uint8_t>(i));
    }
    Net::Common::SocketAsyncEventArgs args;
    args.SetBuffer(Host::Bytes(4096), 0, 4096);
    std::int64_t frames = 0;
    const Net::Common::FrameConsumer consumer = [&](std::span<const std::uint8_t> buffer, int offset, int) {
        benchmark::DoNotOptimize(buffer[offset]);
        ++frames;
    };
    std::size_t at = 0;
    Measure(state, [&](int) {
        const std::size_t n = std::min<std::size_t>(args.Count(), stream.size() - at);
        std::memcpy(args.Buffer().data() + args.Offset(), stream.data() + at, n);
        at = (at + n) % stream.size();
        Net::Common::SplitPack(args, static_cast<int>(n), consumer);
    });
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

#define NET_SIZES ->Arg(64)->Arg(1024)->Arg(64 << 10)
BENCHMARK(BM_CounterModeTransform) NET_SIZES;
BENCHMARK(BM_EvpAes128Ctr) NET_SIZES;
BENCHMARK(BM_Memcpy) NET_SIZES;
BENCHMARK(BM_ZLibZip) NET_SIZES;
BENCHMARK(BM_Lz4Compress) NET_SIZES;
BENCHMARK(BM_ZLibUnZip) NET_SIZES;
BENCHMARK(BM_Lz4Decompress) NET_SIZES;
BENCHMARK(BM_EncodePlain) NET_SIZES;
BENCHMARK(BM_EncodeEncrypted) NET_SIZES;
BENCHMARK(BM_DecodePlain) NET_SIZES;
BENCHMARK(BM_DecodeEncrypted) NET_SIZES;
BENCHMARK(BM_DecodeCompressed) NET_SIZES;
BENCHMARK(BM_DecodeCompressedEncrypted) NET_SIZES;
BENCHMARK(BM_EvpCtrLz4Decode) NET_SIZES;
BENCHMARK(BM_RsaEncrypt);
BENCHMARK(BM_EvpRsaEncrypt);
BENCHMARK(BM_RsaDecrypt);
BENCHMARK(BM_EvpRsaDecrypt);
BENCHMARK(BM_SplitPack64);

BENCHMARK_MAIN();
