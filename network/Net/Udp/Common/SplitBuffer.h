// Net::Udp::Common::SplitBuffer: the frame splitter of a UDP connection, on the growable buffer in
// which the connection gathers what its messages delivered (frames may share or span messages):
// unread bytes lie from the read index to the buffer's end, which is the write index.
#pragma once

#include <cstddef>

#include "host/base/Bytes.h"
#include "network/Net/Common/SplitPack.h"

namespace Net::Udp::Common {

// Hands every whole frame from `read` on to `consumer`, in order, in place; then removes the
// consumed bytes from the front (read becomes 0). Four bytes or fewer wait for more, even a whole
// length prefix of 0. A partial frame longer than the buffer's room makes room first: the
// consumed bytes go and the buffer reserves the smallest power of two strictly above the frame's
// 4 + length bytes behind its end. Throws NetException, having delivered the frames before it,
// for a length with the top bit set or above Helper::NetHelper::MaxFrameSize; the connection then
// closes.
void SplitBuffer(Host::Bytes& buffer, std::size_t& read, const Net::Common::FrameConsumer& consumer);

}  // namespace Net::Udp::Common
