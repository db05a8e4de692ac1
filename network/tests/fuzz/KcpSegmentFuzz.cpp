// Datagrams from a peer into the ARQ protocol with the UDP connection's settings: the input's first
// byte chooses how many messages this end sends first (so that acknowledgements, una, fast resend
// and window probes of the peer act on segments in flight); the rest is datagrams, each a 2-byte
// little-endian length and that many bytes. Between datagrams the clock moves on, the protocol
// updates and whole messages are read, as a connection's tick does, and cut into frames by the
// connection's splitter.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "network/Net/Common/NetException.h"
#include "network/Net/Udp/Common/Kcp.h"
#include "network/Net/Udp/Common/SplitBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using Net::Udp::Common::Kcp;
    std::size_t written = 0;
    Kcp kcp(10086, [&](std::span<const std::uint8_t> d) { written += d.size(); });
    kcp.NoDelay(false, 30, 2, true);
    kcp.SetMtu(1400);
    kcp.WndSize(32, 32);
    std::uint32_t now = 1000;
    kcp.Update(now);
    const int messages = data[0] & 0x3F;
    for (int i = 0; i < messages; ++i) kcp.Send(Host::Bytes(static_cast<std::size_t>(1 + i * 97), 0x5A));
    kcp.Flush();
    // A large step now and then, so that time-outs and window asks come due.
    const std::uint32_t step = (data[0] & 0x40) ? 4000 : 10;
    std::size_t at = 1;
    Host::Bytes message;
    Host::Bytes frames;
    std::size_t read = 0;
    bool framesOk = true;
    const Net::Common::FrameConsumer consume = [&](std::span<const std::uint8_t> buffer, int offset, int n) {
        if (offset < 0 || n < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(n) > buffer.size())
            std::abort();
    };
    while (size - at >= 2) {
        std::size_t n = data[at] | static_cast<std::size_t>(data[at + 1]) << 8;
        at += 2;
        if (n > size - at) n = size - at;
        kcp.Input(std::span<const std::uint8_t>(data + at, n));
        at += n;
        kcp.Update(now += step);
        while (kcp.Recv(message)) {
            if (!framesOk) continue;
            frames.insert(frames.end(), message.begin(), message.end());
            try {
                Net::Udp::Common::SplitBuffer(frames, read, consume);
            } catch (const Net::Common::NetException&) {
                // The connection closes here.
                framesOk = false;
            }
        }
    }
    kcp.Flush();
    return 0;
}
