/*
 * Checks the range first, so a refused one leaves stream and keystream untouched, then transforms
 * straight into the room that Extend returns.
 */
#include "network/Crypto/AesKeystream.h"

#include "network/Helper/ByteRange.h"

namespace Crypto {

std::int64_t AesKeystream::AppendTransformed(std::span<const std::uint8_t> data, int offset, int length,
                                             Net::Common::PooledMemoryStream& output, const char* what) {
    Helper::CheckRange(data.size(), offset, length, what);
    m_Transform.Transform(data.data() + offset, output.Extend(length), length);
    return length;
}

}  // namespace Crypto
