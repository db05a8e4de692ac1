// Net::Udp::Common::Kcp: the ARQ protocol the UDP connections run over datagrams: messages cut into
// segments (a 24-byte little-endian header: conv, cmd, frg, wnd, ts, sn, una, len), several to a
// datagram, acknowledged, retransmitted on time-out or after skipping acknowledgements, and
// delivered whole and in order. A sender whose peer has closed its window sends nothing new and
// asks for the window now and then (window ask); a receiver answers, and tells of a window that
// opened again (window tell). Driven by its owner's millisecond clock; not thread-safe (the
// connection holds its lock around every call).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "host/base/Bytes.h"

namespace Net::Udp::Common {

class Kcp {
public:
    static constexpr int OVERHEAD = 24;
    static constexpr std::uint8_t CMD_PUSH = 81;
    static constexpr std::uint8_t CMD_ACK = 82;
    static constexpr std::uint8_t CMD_WASK = 83;
    static constexpr std::uint8_t CMD_WINS = 84;
    // A message is at most this many segments (the fragment number is one byte). The receiver
    // gathers a message apart from its window, so that one larger than the window arrives too.
    static constexpr int MaxFragments = 255;
    // The first window ask waits this long after the peer's window closed; each later one half as
    // long again as the one before, up to the limit.
    static constexpr std::uint32_t ProbeInit = 7000;
    static constexpr std::uint32_t ProbeLimit = 120000;

    // Writes one datagram.
    using Output = std::function<void(std::span<const std::uint8_t> datagram)>;

    Kcp(std::uint32_t conv, Output output);

    // The connection's settings: interval (ms), fast resend after `resend` skipping acknowledgements,
    // congestion window off when `noCwnd`, no-delay mode.
    void NoDelay(bool noDelay, int interval, int resend, bool noCwnd);
    void SetMtu(int mtu);
    void WndSize(int sendWindow, int receiveWindow);

    // Queues one message; false when it needs more than MaxFragments segments (nothing queued).
    bool Send(std::span<const std::uint8_t> message);
    // The size of the next whole message, or -1 when none is ready.
    int PeekSize() const;
    // Moves the next whole message into `out` (replacing its content); false when none is ready.
    bool Recv(Host::Bytes& out);
    // Reads one datagram from the peer; false for one that is not made of whole segments of this
    // conversation (the segments before the fault are kept). Segments that cannot make a message
    // (a first fragment numbered MaxFragments or more, a message whose fragment numbers do not
    // count down to 0 or whose bytes pass MaxMessageSize) are acknowledged and dropped, so that the
    // messages after them arrive.
    bool Input(std::span<const std::uint8_t> datagram);
    // Advances the clock; flushes when the interval has passed.
    void Update(std::uint32_t current);
    // When the next Update is needed.
    std::uint32_t Check(std::uint32_t current) const;
    // Writes acknowledgements, new segments within the window and retransmissions now.
    void Flush();
    // Segments queued or in flight.
    int WaitSnd() const { return static_cast<int>(m_SndBuf.size() + m_SndQueue.size()); }
    int SendWindow() const { return m_SndWnd; }
    std::uint32_t Conv() const { return m_Conv; }
    // The largest message Send takes.
    int MaxMessageSize() const { return m_Mss * MaxFragments; }
    // The peer's window as its last segment told it (0: closed).
    int RemoteWindow() const { return m_RmtWnd; }
    // Segments read from the peer and dropped because they could make no message.
    std::uint64_t DroppedSegments() const { return m_Dropped; }

    // Reads the conversation number of a datagram; false when it is shorter than a header.
    static bool ReadConv(std::span<const std::uint8_t> datagram, std::uint32_t& conv);

private:
    struct Segment {
        std::uint32_t conv = 0;
        std::uint8_t cmd = 0;
        std::uint8_t frg = 0;
        std::uint16_t wnd = 0;
        std::uint32_t ts = 0;
        std::uint32_t sn = 0;
        std::uint32_t una = 0;
        std::uint32_t resendts = 0;
        std::uint32_t rto = 0;
        std::uint32_t fastack = 0;
        std::uint32_t xmit = 0;
        Host::Bytes data;
    };

    void Encode(const Segment& seg, Host::Bytes& buffer) const;
    void UpdateAck(std::int32_t rtt);
    void ShrinkBuf();
    void ParseAck(std::uint32_t sn);
    void ParseUna(std::uint32_t una);
    void ParseFastAck(std::uint32_t sn);
    void ParseData(Segment seg);
    // Moves the segments that are next in order from the receive buffer to the message being
    // gathered, and whole messages on to the receive queue.
    void MoveReady();
    void Gather(Segment seg);
    void DropGathered();
    std::uint16_t WndUnused() const;
    void Emit(Host::Bytes& buffer);

    std::uint32_t m_Conv;
    Output m_Output;
    int m_Mtu = 1400;
    int m_Mss = 1400 - OVERHEAD;
    std::uint32_t m_SndUna = 0;
    std::uint32_t m_SndNxt = 0;
    std::uint32_t m_RcvNxt = 0;
    std::int32_t m_RxSrtt = 0;
    std::int32_t m_RxRttval = 0;
    std::int32_t m_RxRto = 200;
    std::int32_t m_RxMinrto = 100;
    int m_SndWnd = 32;
    int m_RcvWnd = 128;
    int m_RmtWnd = 128;
    std::uint32_t m_Current = 0;
    std::uint32_t m_Interval = 100;
    std::uint32_t m_TsFlush = 100;
    bool m_NoDelay = false;
    bool m_Updated = false;
    int m_FastResend = 0;
    bool m_NoCwnd = false;
    std::uint32_t m_Cwnd = 1;
    // Window probes to send at the next flush: ask (the peer's window is closed), tell (ours).
    bool m_ProbeAsk = false;
    bool m_ProbeTell = false;
    std::uint32_t m_ProbeWait = 0;
    std::uint32_t m_TsProbe = 0;
    std::deque<Segment> m_SndQueue;
    // Whole messages only.
    std::deque<Segment> m_RcvQueue;
    // The message being gathered: its segments and bytes so far, the fragment number its next one
    // carries (-1: none under way), and whether it is dropped rather than kept.
    std::vector<Segment> m_Gathering;
    std::size_t m_GatheredBytes = 0;
    int m_NextFrg = -1;
    bool m_Discarding = false;
    std::uint64_t m_Dropped = 0;
    std::deque<Segment> m_SndBuf;
    std::deque<Segment> m_RcvBuf;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_AckList;
};

}  // namespace Net::Udp::Common
