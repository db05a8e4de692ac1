/*
 * Walks length-prefixed frames by moving a read index over the buffer and erases what it passed in
 * one go, so that many small frames cost one shift of the tail rather than one each.
 */
#include "network/Net/Udp/Common/SplitBuffer.h"

#include <string>

#include "network/Helper/NetHelper.h"
#include "network/Net/Common/NetException.h"

namespace Net::Udp::Common {

using Helper::NetHelper;

namespace {

void RemoveConsumed(Host::Bytes& buffer, std::size_t& read) {
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
    read = 0;
}

}  // namespace

void SplitBuffer(Host::Bytes& buffer, std::size_t& read, const Net::Common::FrameConsumer& consumer) {
    constexpr std::size_t head = NetHelper::PackHeadSize;
    while (buffer.size() - read > head) {
        const std::int32_t n = NetHelper::ToInt32(buffer, static_cast<int>(read));
        if (n < 0 || n > NetHelper::MaxFrameSize())
            throw Net::Common::NetException("Recv error frame length " + std::to_string(n) + ", outside 0 to " +
                                            std::to_string(NetHelper::MaxFrameSize()));
        const std::size_t frame = static_cast<std::size_t>(n) + head;
        if (buffer.size() - read < frame) {
            // The rest comes with later messages; room for all of it is made once, now.
            if (frame > buffer.capacity()) {
                // Erased first, so that the reserve counts unread bytes only; the erase at the end
                // then finds the index at 0 and removes nothing.
                RemoveConsumed(buffer, read);
                buffer.reserve(buffer.size() +
                               static_cast<std::size_t>(NetHelper::NextPow2(static_cast<int>(frame) + 1)));
            }
            break;
        }
        // The index passes the frame before the consumer runs, so a consumer that throws does not
        // get the same frame again.
        const std::size_t body = read + head;
        read += frame;
        consumer(buffer, static_cast<int>(body), n);
    }
    RemoveConsumed(buffer, read);
}

}  // namespace Net::Udp::Common
