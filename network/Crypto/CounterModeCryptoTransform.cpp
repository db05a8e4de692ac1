/*
 * Holds one OpenSSL cipher context for the object's life and passes all data through it. The
 * constructor checks its arguments and sets the context up, both block calls check their ranges
 * and then go through Transform, and the destructor frees the context. The context keeps the
 * keystream position, so the order of calls decides the output, and there is no way to rewind
 * short of building a new transform.
 */
#include "network/Crypto/CounterModeCryptoTransform.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "host/base/Format.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Helper/ByteRange.h"

namespace Crypto {

CounterModeCryptoTransform::CounterModeCryptoTransform(const Aes* symmetricAlgorithm,
                                                       std::optional<Host::ByteView> key,
                                                       std::optional<Host::ByteView> counter) {
    if (symmetricAlgorithm == nullptr) throw ArgumentNullException("symmetricAlgorithm");
    if (!key) throw ArgumentNullException("key");
    if (!counter) throw ArgumentNullException("counter");
    blockBytes_ = symmetricAlgorithm->BlockSize / 8;
    // EVP_EncryptInit_ex takes the counter as a bare pointer without a length, so a shorter one
    // would be read past its end.
    if (counter->size() != static_cast<std::size_t>(blockBytes_))
        throw std::invalid_argument(Host::Format("Counter size must be same as block size (actual: {0}, expected: {1})",
                                                 counter->size(), blockBytes_));
    // The library's counter mode is this keystream exactly: AES blocks of a 128-bit big-endian
    // counter that carries through every byte and wraps from all 0xFF to zero, with the unused
    // rest of a block kept for the next call.
    const EVP_CIPHER* cipher = key->size() == 16   ? EVP_aes_128_ctr()
                               : key->size() == 24 ? EVP_aes_192_ctr()
                               : key->size() == 32 ? EVP_aes_256_ctr()
                                                   : nullptr;
    if (cipher == nullptr) throw CryptographicException("Specified key is not a valid size for this algorithm.");
    ctx_ = EVP_CIPHER_CTX_new();
    if (ctx_ == nullptr || EVP_EncryptInit_ex(ctx_, cipher, nullptr, key->data(), counter->data()) != 1) {
        // A constructor that throws gets no destructor call, so the context is freed here; freeing
        // null does nothing.
        EVP_CIPHER_CTX_free(ctx_);
        throw CryptographicException("AES counter mode could not be set up");
    }
}

CounterModeCryptoTransform::~CounterModeCryptoTransform() {
    EVP_CIPHER_CTX_free(ctx_);
}

void CounterModeCryptoTransform::Transform(const std::uint8_t* input, std::uint8_t* output, std::size_t count) {
    while (count > 0) {
        // The library takes lengths as int, so larger counts go in pieces of at most 1073741823
        // bytes: 3221225472 bytes take three full pieces and one of 3. The cut does not show in
        // the output, as the context carries on mid-block.
        const int chunk = static_cast<int>(std::min<std::size_t>(count, INT_MAX / 2));
        int written = 0;
        if (EVP_EncryptUpdate(ctx_, output, &written, input, chunk) != 1 || written != chunk)
            throw CryptographicException("AES counter mode failed");
        input += chunk;
        output += chunk;
        count -= chunk;
    }
}

int CounterModeCryptoTransform::TransformBlock(std::span<const std::uint8_t> input, int inputOffset, int count,
                                               std::span<std::uint8_t> output, int outputOffset) {
    Helper::CheckRange(input.size(), inputOffset, count, "CounterModeCryptoTransform input");
    Helper::CheckRange(output.size(), outputOffset, count, "CounterModeCryptoTransform output");
    Transform(input.data() + inputOffset, output.data() + outputOffset, count);
    return count;
}

Host::Bytes CounterModeCryptoTransform::TransformFinalBlock(std::span<const std::uint8_t> input, int inputOffset,
                                                            int count) {
    Helper::CheckRange(input.size(), inputOffset, count, "CounterModeCryptoTransform input");
    // Despite the name nothing is closed: no padding is added, and the next call continues the
    // keystream after these bytes.
    Host::Bytes out(count);
    Transform(input.data() + inputOffset, out.data(), count);
    return out;
}

}  // namespace Crypto
