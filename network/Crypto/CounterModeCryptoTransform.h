// Crypto::CounterModeCryptoTransform: AES in counter mode as one continuous keystream: the blocks
// AES(K, C), AES(K, C + 1), ... of a full 128-bit big-endian counter C, used byte by byte and
// carried from one call to the next, so that 10 then 6 bytes give what 16 at once give. The same
// call encrypts and decrypts. One thread at a time (the keystream is state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "host/base/Bytes.h"
#include "network/Crypto/Aes.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace Crypto {

class CounterModeCryptoTransform {
public:
    // Copies key (16, 24 or 32 bytes) and counter (one block), so later changes of the caller's
    // bytes do not reach the transform. ArgumentNullException naming "symmetricAlgorithm", "key"
    // or "counter" for the first one missing; std::invalid_argument for a counter that is not one
    // block long ("Counter size must be same as block size (actual: 15, expected: 16)");
    // CryptographicException for a key of another size.
    CounterModeCryptoTransform(const Aes* symmetricAlgorithm, std::optional<Host::ByteView> key,
                               std::optional<Host::ByteView> counter);
    ~CounterModeCryptoTransform();
    CounterModeCryptoTransform(const CounterModeCryptoTransform&) = delete;
    CounterModeCryptoTransform& operator=(const CounterModeCryptoTransform&) = delete;

    // Writes `count` bytes at `outputOffset`: each input byte XOR the next keystream byte; returns
    // count. std::out_of_range for a range outside either array. Input and output may be the same.
    int TransformBlock(std::span<const std::uint8_t> input, int inputOffset, int count, std::span<std::uint8_t> output,
                       int outputOffset);
    // The same into a new array of `count` bytes.
    Host::Bytes TransformFinalBlock(std::span<const std::uint8_t> input, int inputOffset, int count);
    // The raw form of both: `count` bytes from `input` to `output` (which may be the same).
    void Transform(const std::uint8_t* input, std::uint8_t* output, std::size_t count);

    int InputBlockSize() const { return blockBytes_; }
    int OutputBlockSize() const { return blockBytes_; }
    bool CanTransformMultipleBlocks() const { return true; }
    bool CanReuseTransform() const { return false; }
    void Dispose() {}

private:
    int blockBytes_ = 16;
    EVP_CIPHER_CTX* ctx_ = nullptr;
};

}  // namespace Crypto
