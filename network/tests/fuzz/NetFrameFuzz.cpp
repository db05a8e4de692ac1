// Frames from a peer: the input's first byte chooses the size of the reads the stream arrives in,
// the rest is the stream. Every frame the splitter cuts goes through the packet codec with the
// index it expects, as a connection's receive thread does; a rejected frame or packet ends the
// stream as a closed connection would.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Common/SplitPack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] * 37;
    data += 1;
    size -= 1;

    const Host::Bytes key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Crypto::AesDecryptor decryptor(key, key);
    Net::Common::CPack pack;
    Net::Common::PooledMemoryStream payload;
    int recvIndex = 0;
    Net::Common::SocketAsyncEventArgs args;
    args.SetBuffer(Host::Bytes(4096), 0, 4096);
    const Net::Common::FrameConsumer consume = [&](std::span<const std::uint8_t> buffer, int offset, int n) {
        payload.SetLength(0);
        pack.Decode(buffer, payload, offset, n, &decryptor, recvIndex);
        recvIndex = (recvIndex + 1) % 31;
    };
    try {
        std::size_t at = 0;
        while (at < size) {
            const std::size_t n = std::min({piece, size - at, static_cast<std::size_t>(args.Count())});
            if (n == 0) break;
            std::memcpy(args.Buffer().data() + args.Offset(), data + at, n);
            at += n;
            Net::Common::SplitPack(args, static_cast<int>(n), consume);
        }
    } catch (const Net::Common::NetException&) {
    } catch (const Crypto::CompressionException&) {
    }
    return 0;
}
