// Net::Common::SplitPack: cuts the byte stream in a receive state into frames (a 4-byte length in
// the package's byte order, then that many body bytes) and hands each whole body to a consumer,
// in arrival order, in place. Called on the connection's receive thread after every read.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "network/Net/Common/SocketAsyncEventArgs.h"

namespace Net::Common {

// (buffer, offset, size) of one frame body: a view into the receive buffer, valid only during the
// call; decode or copy it before returning.
using FrameConsumer = std::function<void(std::span<const std::uint8_t> buffer, int offset, int size)>;

// `args` holds from index 0 the bytes left over by the previous split and, in its window behind
// them, the `received` bytes just read. Delivers every whole frame, moves what is left of a partial
// one to the start and sets the window behind it; a frame larger than the buffer gets a buffer of
// the next power of two above it, kept from then on. Throws NetException, having delivered the
// frames before it, for a length with the top bit set or above Helper::NetHelper::MaxFrameSize, and
// for a count of received bytes that does not fit the window; the connection then closes.
void SplitPack(SocketAsyncEventArgs& args, int received, const FrameConsumer& consumer);

}  // namespace Net::Common
