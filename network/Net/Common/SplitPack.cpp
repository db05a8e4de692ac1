#include "network/Net/Common/SplitPack.h"

#include <cstring>
#include <string>

#include "network/Helper/NetHelper.h"
#include "network/Net/Common/NetException.h"

namespace Net::Common {

using Helper::NetHelper;

void SplitPack(SocketAsyncEventArgs& args, int received, const FrameConsumer& consumer) {
    Host::Bytes& buffer = args.Buffer();
    const int length = static_cast<int>(buffer.size());
    if (received < 0 || received > args.Count())
        throw NetException("Recv error: " + std::to_string(received) + " bytes received into a window of " +
                           std::to_string(args.Count()));
    // The leftover and the new bytes: buffer length - window count + received while the window
    // ends at the buffer's end, as every split leaves it; counted from the window's start so that
    // a narrower window never brings bytes behind it into a frame.
    int total = args.Offset() + received;
    int position = 0;
    while (total - position > NetHelper::PackHeadSize) {
        const std::int32_t n = NetHelper::ToInt32(std::span<const std::uint8_t>(buffer.data(), total), position);
        if (n < 0 || n > NetHelper::MaxFrameSize())
            throw NetException("Recv error frame length " + std::to_string(n) + ", outside 0 to " +
                               std::to_string(NetHelper::MaxFrameSize()));
        if (n > total - position - NetHelper::PackHeadSize) {
            const std::int64_t frame = std::int64_t{n} + NetHelper::PackHeadSize;
            if (frame > length) {
                // The smallest power of two strictly above the frame: its bits below the top all set, plus one.
                std::uint64_t size = static_cast<std::uint64_t>(frame);
                for (int shift = 1; shift < 64; shift <<= 1) size |= size >> shift;
                Host::Bytes grown(size + 1);
                const int carried = total - position;
                std::memcpy(grown.data(), buffer.data() + position, carried);
                args.SetBuffer(std::move(grown), 0, 0);
                total = carried;
                position = 0;
            }
            break;
        }
        consumer(std::span<const std::uint8_t>(args.Buffer().data(), args.Buffer().size()),
                 position + NetHelper::PackHeadSize, n);
        position += n + NetHelper::PackHeadSize;
    }
    Host::Bytes& now = args.Buffer();
    const int remaining = total - position;
    if (remaining > 0 && position > 0) std::memmove(now.data(), now.data() + position, remaining);
    args.SetBuffer(remaining, static_cast<int>(now.size()) - remaining);
}

}  // namespace Net::Common
