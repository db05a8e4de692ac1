/*
 * Carries whole messages reliably and in order over datagrams that may be lost, repeated or
 * reordered. Send cuts a message into segments in m_SndQueue; Flush numbers them, moves them to
 * m_SndBuf as the windows allow, and repeats them until acknowledged. Input applies the peer's
 * acknowledgements and sorts its data into m_RcvBuf, from where complete messages pass to
 * m_RcvQueue for Recv. Output leaves only through Flush, which Update drives with the caller's
 * clock. No lock is taken here, so calls on one instance must not overlap.
 */
#include "network/Net/Udp/Common/Kcp.h"

#include <algorithm>

namespace Net::Udp::Common {

namespace {

// Upper limit of a resend time-out, in the units of the clock given to Update.
constexpr std::uint32_t kRtoMax = 60000;

// Signed distance that survives the 32-bit wrap: later 5 and earlier 0xFFFFFFFE give 7. It holds
// while the two are less than half the range apart, so numbers and times are compared through it,
// not with `<`.
std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) { return static_cast<std::int32_t>(later - earlier); }

void Put8(Host::Bytes& b, std::uint8_t v) { b.push_back(v); }
void Put16(Host::Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Lowest byte first: 0x01020304 is written as 04 03 02 01. Get32 reads the same order on any host.
void Put32(Host::Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

Kcp::Kcp(std::uint32_t conv, Output output) : m_Conv(conv), m_Output(std::move(output)) {}

// Static, so an owner can tell which conversation a datagram belongs to before it has an instance;
// `conv` is untouched on false.
bool Kcp::ReadConv(std::span<const std::uint8_t> datagram, std::uint32_t& conv) {
    if (datagram.size() < static_cast<std::size_t>(OVERHEAD)) return false;
    conv = Get32(datagram.data());
    return true;
}

// Out-of-range values are pulled in, not refused: an interval of 1 becomes 10. A resend of 0 or
// less turns off the early resend in Flush.
void Kcp::NoDelay(bool noDelay, int interval, int resend, bool noCwnd) {
    m_NoDelay = noDelay;
    m_RxMinrto = noDelay ? 30 : 100;
    m_Interval = static_cast<std::uint32_t>(std::clamp(interval, 10, 5000));
    m_FastResend = std::max(0, resend);
    m_NoCwnd = noCwnd;
}

// A value below 50 is ignored. The payload limit is what remains after the header: 1400 less 24
// bytes leaves 1376. Segments already queued are not cut again, so this belongs before the first
// Send.
void Kcp::SetMtu(int mtu) {
    if (mtu < 50) return;
    m_Mtu = mtu;
    m_Mss = mtu - OVERHEAD;
}

void Kcp::WndSize(int sendWindow, int receiveWindow) {
    if (sendWindow > 0) m_SndWnd = sendWindow;
    if (receiveWindow > 0) m_RcvWnd = receiveWindow;
}

bool Kcp::Send(std::span<const std::uint8_t> message) {
    // Rounds up, and gives an empty message one segment so that it still arrives. With 1376 bytes
    // per segment, 3000 bytes become 1376, 1376 and 248, with frg 2, 1 and 0: frg counts the
    // fragments still to come. A message needing too many is refused before anything is queued.
    const int count = message.empty() ? 1 : static_cast<int>((message.size() + m_Mss - 1) / m_Mss);
    if (count > MaxFragments) return false;
    for (int i = 0; i < count; ++i) {
        const std::size_t from = static_cast<std::size_t>(i) * m_Mss;
        const std::size_t size = std::min<std::size_t>(m_Mss, message.size() - from);
        Segment seg;
        seg.data.assign(message.begin() + from, message.begin() + from + size);
        seg.frg = static_cast<std::uint8_t>(count - i - 1);
        m_SndQueue.push_back(std::move(seg));
    }
    return true;
}

// Returns -1 when no whole message waits, which differs from 0, the size of an empty message.
int Kcp::PeekSize() const {
    if (m_RcvQueue.empty()) return -1;
    const Segment& first = m_RcvQueue.front();
    if (first.frg == 0) return static_cast<int>(first.data.size());
    if (m_RcvQueue.size() < static_cast<std::size_t>(first.frg) + 1) return -1;
    int length = 0;
    for (const Segment& seg : m_RcvQueue) {
        length += static_cast<int>(seg.data.size());
        if (seg.frg == 0) break;
    }
    return length;
}

bool Kcp::Recv(Host::Bytes& out) {
    const int size = PeekSize();
    if (size < 0) return false;
    const bool recover = m_RcvQueue.size() >= static_cast<std::size_t>(m_RcvWnd);
    out.clear();
    out.reserve(static_cast<std::size_t>(size));
    while (!m_RcvQueue.empty()) {
        Segment seg = std::move(m_RcvQueue.front());
        m_RcvQueue.pop_front();
        out.insert(out.end(), seg.data.begin(), seg.data.end());
        if (seg.frg == 0) break;
    }
    // Segments held back by the full queue move up first; the peer is told about the window only
    // if there is room even after that.
    MoveReady();
    // The window opened again: tell the peer at the next flush.
    if (recover && m_RcvQueue.size() < static_cast<std::size_t>(m_RcvWnd)) m_ProbeTell = true;
    return true;
}

void Kcp::UpdateAck(std::int32_t rtt) {
    // The time stamp is the peer's echo of ours: one far in the past is stale or made up, and
    // beyond the longest time-out it would only overflow the estimates.
    rtt = std::min<std::int32_t>(rtt, static_cast<std::int32_t>(kRtoMax));
    // Zero marks that nothing was measured yet. A first sample of 100 gives a mean of 100 and a
    // deviation of 50, so the time-out is 100 + 200 = 300 for intervals up to 200. A next sample
    // of 180 gives 57 and 110, so 110 + 228 = 338.
    if (m_RxSrtt == 0) {
        m_RxSrtt = rtt;
        m_RxRttval = rtt / 2;
    } else {
        const std::int32_t delta = std::abs(rtt - m_RxSrtt);
        m_RxRttval = (3 * m_RxRttval + delta) / 4;
        m_RxSrtt = std::max(1, (7 * m_RxSrtt + rtt) / 8);
    }
    const std::int32_t rto = m_RxSrtt + std::max<std::int32_t>(static_cast<std::int32_t>(m_Interval), 4 * m_RxRttval);
    m_RxRto = std::clamp<std::int32_t>(rto, m_RxMinrto, static_cast<std::int32_t>(kRtoMax));
}

// Oldest number not yet acknowledged; with nothing in flight it is the next number to be sent.
void Kcp::ShrinkBuf() { m_SndUna = m_SndBuf.empty() ? m_SndNxt : m_SndBuf.front().sn; }

// Numbers outside those in flight are ignored. The buffer is ordered by number, so the search ends
// at the first larger one.
void Kcp::ParseAck(std::uint32_t sn) {
    if (Diff(sn, m_SndUna) < 0 || Diff(sn, m_SndNxt) >= 0) return;
    for (auto it = m_SndBuf.begin(); it != m_SndBuf.end(); ++it) {
        if (it->sn == sn) {
            m_SndBuf.erase(it);
            return;
        }
        if (Diff(sn, it->sn) < 0) return;
    }
}

// The peer has everything below `una`, but not `una` itself: 7 removes 5 and 6 and keeps 7.
void Kcp::ParseUna(std::uint32_t una) {
    while (!m_SndBuf.empty() && Diff(una, m_SndBuf.front().sn) > 0) m_SndBuf.pop_front();
}

// Counts how often a later segment was acknowledged while an earlier one still waits: with 5 and 6
// waiting, an acknowledgement of 7 adds one to both. Flush resends early once the count reaches
// its limit.
void Kcp::ParseFastAck(std::uint32_t sn) {
    if (Diff(sn, m_SndUna) < 0 || Diff(sn, m_SndNxt) >= 0) return;
    for (Segment& seg : m_SndBuf) {
        if (Diff(sn, seg.sn) < 0) break;
        if (sn != seg.sn) ++seg.fastack;
    }
}

void Kcp::ParseData(Segment seg) {
    const std::uint32_t sn = seg.sn;
    // Accepts only numbers from m_RcvNxt up to, but not including, m_RcvNxt + m_RcvWnd, which
    // bounds what m_RcvBuf can hold.
    if (Diff(sn, m_RcvNxt + static_cast<std::uint32_t>(m_RcvWnd)) >= 0 || Diff(sn, m_RcvNxt) < 0) return;
    auto it = m_RcvBuf.end();
    bool repeat = false;
    // Searches from the back, where a segment arriving in order belongs; `it` ends as the place
    // that keeps the buffer sorted.
    while (it != m_RcvBuf.begin()) {
        auto prev = std::prev(it);
        if (prev->sn == sn) {
            repeat = true;
            break;
        }
        if (Diff(sn, prev->sn) > 0) break;
        it = prev;
    }
    if (!repeat) m_RcvBuf.insert(it, std::move(seg));
    MoveReady();
}

void Kcp::MoveReady() {
    // Stops at the first gap: with 5 expected and 5, 6 and 8 buffered, 5 and 6 move on and 8 waits
    // for 7.
    while (!m_RcvBuf.empty() && m_RcvBuf.front().sn == m_RcvNxt) {
        // A full queue takes no new message, but the one under way goes on gathering: a message
        // larger than the window would otherwise never complete.
        const bool continues = m_NextFrg >= 0 && m_RcvBuf.front().frg == m_NextFrg;
        if (!continues && m_RcvQueue.size() >= static_cast<std::size_t>(m_RcvWnd)) break;
        Segment seg = std::move(m_RcvBuf.front());
        m_RcvBuf.pop_front();
        ++m_RcvNxt;
        Gather(std::move(seg));
    }
}

// Collects the fragments of one message and passes them to m_RcvQueue only when frg 0 arrives, so
// Recv never meets part of a message. m_NextFrg is the frg expected next, or -1 between messages:
// after frg 2 it is 1, then 0.
void Kcp::Gather(Segment seg) {
    const int frg = seg.frg;
    if (m_NextFrg >= 0 && frg != m_NextFrg) {
        // The numbers broke off: what was gathered can never be whole.
        DropGathered();
        m_NextFrg = -1;
    }
    // A first fragment numbered past what a message may have: the message is dropped whole.
    if (m_NextFrg < 0) m_Discarding = frg >= MaxFragments;
    // So is one longer than any sender makes, as soon as it is.
    if (!m_Discarding && m_GatheredBytes + seg.data.size() > static_cast<std::size_t>(MaxMessageSize())) {
        DropGathered();
        m_Discarding = true;
    }
    // A dropped message is still followed down to its frg 0, so that its remaining fragments are
    // not taken for the start of another message.
    if (m_Discarding) {
        ++m_Dropped;
    } else {
        m_GatheredBytes += seg.data.size();
        m_Gathering.push_back(std::move(seg));
    }
    if (frg > 0) {
        m_NextFrg = frg - 1;
        return;
    }
    for (Segment& whole : m_Gathering) m_RcvQueue.push_back(std::move(whole));
    m_Gathering.clear();
    m_GatheredBytes = 0;
    m_NextFrg = -1;
    m_Discarding = false;
}

void Kcp::DropGathered() {
    // Counts segments, not messages.
    m_Dropped += m_Gathering.size();
    m_Gathering.clear();
    m_GatheredBytes = 0;
}

// Returns true only if the datagram was made up entirely of valid segments. Those ahead of a bad
// one have already been applied and stay so.
bool Kcp::Input(std::span<const std::uint8_t> datagram) {
    if (datagram.size() < static_cast<std::size_t>(OVERHEAD)) return false;
    const std::uint32_t prevUna = m_SndUna;
    bool haveMaxAck = false;
    std::uint32_t maxAck = 0;
    std::size_t at = 0;
    bool whole = true;
    while (datagram.size() - at >= static_cast<std::size_t>(OVERHEAD)) {
        const std::uint8_t* p = datagram.data() + at;
        Segment seg;
        seg.conv = Get32(p);
        seg.cmd = p[4];
        seg.frg = p[5];
        seg.wnd = Get16(p + 6);
        seg.ts = Get32(p + 8);
        seg.sn = Get32(p + 12);
        seg.una = Get32(p + 16);
        const std::uint32_t len = Get32(p + 20);
        at += OVERHEAD;
        // The length is compared with the bytes that remain, not added to the position, so a huge
        // value cannot wrap past the check.
        if (seg.conv != m_Conv || len > datagram.size() - at ||
            (seg.cmd != CMD_PUSH && seg.cmd != CMD_ACK && seg.cmd != CMD_WASK && seg.cmd != CMD_WINS)) {
            whole = false;
            break;
        }
        m_RmtWnd = seg.wnd;
        ParseUna(seg.una);
        ShrinkBuf();
        if (seg.cmd == CMD_ACK) {
            // A time stamp ahead of our clock gives no measurement, but the segment is still
            // acknowledged.
            if (Diff(m_Current, seg.ts) >= 0) UpdateAck(Diff(m_Current, seg.ts));
            ParseAck(seg.sn);
            ShrinkBuf();
            if (!haveMaxAck || Diff(seg.sn, maxAck) > 0) maxAck = seg.sn;
            haveMaxAck = true;
        } else if (seg.cmd == CMD_PUSH) {
            // Data beyond the window is neither stored nor acknowledged, so the peer sends it
            // again. Data below m_RcvNxt is acknowledged again without being stored, since the
            // earlier acknowledgement may have been lost.
            if (Diff(seg.sn, m_RcvNxt + static_cast<std::uint32_t>(m_RcvWnd)) < 0) {
                m_AckList.emplace_back(seg.sn, seg.ts);
                if (Diff(seg.sn, m_RcvNxt) >= 0) {
                    seg.data.assign(datagram.begin() + at, datagram.begin() + at + len);
                    ParseData(std::move(seg));
                }
            }
        } else if (seg.cmd == CMD_WASK) {
            m_ProbeTell = true;
        }
        at += len;
    }
    // Done once per datagram with its highest number, so several acknowledgements in one datagram
    // count as one skip.
    if (haveMaxAck) ParseFastAck(maxAck);
    // Grows by one for a datagram that moved m_SndUna, however many segments it acknowledged, and
    // not past the peer's window.
    if (Diff(m_SndUna, prevUna) > 0 && !m_NoCwnd && m_Cwnd < static_cast<std::uint32_t>(m_RmtWnd)) ++m_Cwnd;
    return whole && at == datagram.size();
}

std::uint16_t Kcp::WndUnused() const {
    const std::size_t used = m_RcvQueue.size();
    return used < static_cast<std::size_t>(m_RcvWnd) ? static_cast<std::uint16_t>(m_RcvWnd - used) : 0;
}

void Kcp::Encode(const Segment& seg, Host::Bytes& b) const {
    Put32(b, seg.conv);
    Put8(b, seg.cmd);
    Put8(b, seg.frg);
    Put16(b, seg.wnd);
    Put32(b, seg.ts);
    Put32(b, seg.sn);
    Put32(b, seg.una);
    Put32(b, static_cast<std::uint32_t>(seg.data.size()));
    b.insert(b.end(), seg.data.begin(), seg.data.end());
}

void Kcp::Emit(Host::Bytes& buffer) {
    if (buffer.empty()) return;
    if (m_Output) m_Output(buffer);
    buffer.clear();
}

void Kcp::Flush() {
    // Before the first Update there is no current time to stamp segments with.
    if (!m_Updated) return;
    Host::Bytes buffer;
    buffer.reserve(static_cast<std::size_t>(m_Mtu));
    // Sends what has gathered if the next piece would not fit. With an MTU of 1400, 58
    // acknowledgements of 24 bytes fill 1392, and the 59th opens a new datagram.
    const auto room = [&](std::size_t bytes) {
        if (buffer.size() + bytes > static_cast<std::size_t>(m_Mtu)) Emit(buffer);
    };
    Segment header;
    header.conv = m_Conv;
    header.wnd = WndUnused();
    header.una = m_RcvNxt;

    header.cmd = CMD_ACK;
    for (const auto& [sn, ts] : m_AckList) {
        room(OVERHEAD);
        header.sn = sn;
        header.ts = ts;
        Encode(header, buffer);
    }
    m_AckList.clear();
    header.sn = 0;
    header.ts = 0;

    // The peer's window is closed: nothing new goes out, and the window is asked for after a wait
    // that grows with every ask, in case the peer's tell that it opened again was lost.
    if (m_RmtWnd == 0) {
        // The first pass with a closed window only starts the timer; the question goes out once it
        // has run down.
        if (m_ProbeWait == 0) {
            m_ProbeWait = ProbeInit;
            m_TsProbe = m_Current + m_ProbeWait;
        } else if (Diff(m_Current, m_TsProbe) >= 0) {
            m_ProbeWait = std::max(m_ProbeWait, ProbeInit);
            m_ProbeWait = std::min(m_ProbeWait + m_ProbeWait / 2, ProbeLimit);
            m_TsProbe = m_Current + m_ProbeWait;
            m_ProbeAsk = true;
        }
    } else {
        m_ProbeWait = 0;
        m_TsProbe = 0;
    }
    if (m_ProbeAsk) {
        header.cmd = CMD_WASK;
        room(OVERHEAD);
        Encode(header, buffer);
        m_ProbeAsk = false;
    }
    if (m_ProbeTell) {
        header.cmd = CMD_WINS;
        room(OVERHEAD);
        Encode(header, buffer);
        m_ProbeTell = false;
    }

    std::uint32_t cwnd = std::min<std::uint32_t>(static_cast<std::uint32_t>(m_SndWnd), static_cast<std::uint32_t>(m_RmtWnd));
    if (!m_NoCwnd) cwnd = std::min(cwnd, m_Cwnd);
    // The window is counted from the oldest unacknowledged number: with m_SndUna 10 and a window
    // of 4, numbers 10 to 13 go out and 14 waits. Segments get their number only here.
    while (Diff(m_SndNxt, m_SndUna + cwnd) < 0 && !m_SndQueue.empty()) {
        Segment seg = std::move(m_SndQueue.front());
        m_SndQueue.pop_front();
        seg.conv = m_Conv;
        seg.cmd = CMD_PUSH;
        seg.sn = m_SndNxt++;
        m_SndBuf.push_back(std::move(seg));
    }

    // Turned off, the limit is the largest value, which the skip count does not reach in practice.
    const std::uint32_t resent = m_FastResend > 0 ? static_cast<std::uint32_t>(m_FastResend) : 0xFFFFFFFFu;
    // Extra wait before the first resend: a time-out of 200 adds 25, so the resend is due after
    // 225.
    const std::uint32_t rtomin = m_NoDelay ? 0 : static_cast<std::uint32_t>(m_RxRto >> 3);
    for (Segment& seg : m_SndBuf) {
        bool needSend = false;
        if (seg.xmit == 0) {
            needSend = true;
            seg.xmit = 1;
            seg.rto = static_cast<std::uint32_t>(m_RxRto);
            seg.resendts = m_Current + seg.rto + rtomin;
        } else if (Diff(m_Current, seg.resendts) >= 0) {
            needSend = true;
            ++seg.xmit;
            // With m_NoDelay the wait grows by half the current time-out, 200 to 300 to 400;
            // otherwise it at least doubles, 200 to 400 to 800. The next line caps it.
            seg.rto += m_NoDelay ? static_cast<std::uint32_t>(m_RxRto) / 2 : std::max(seg.rto, static_cast<std::uint32_t>(m_RxRto));
            seg.rto = std::min(seg.rto, kRtoMax);
            seg.resendts = m_Current + seg.rto;
        } else if (seg.fastack >= resent) {
            needSend = true;
            ++seg.xmit;
            seg.fastack = 0;
            seg.resendts = m_Current + seg.rto;
        }
        if (!needSend) continue;
        // Stamped at every sending, and the peer echoes it, so the measured time runs from the
        // sending that was answered. Window and una are refreshed for the same reason: a resend
        // must not carry old ones.
        seg.ts = m_Current;
        seg.wnd = header.wnd;
        seg.una = m_RcvNxt;
        room(OVERHEAD + seg.data.size());
        Encode(seg, buffer);
    }
    Emit(buffer);
}

void Kcp::Update(std::uint32_t current) {
    m_Current = current;
    if (!m_Updated) {
        m_Updated = true;
        m_TsFlush = current;
    }
    std::int32_t slap = Diff(current, m_TsFlush);
    // The clock jumped by 10000 or more either way, so the schedule restarts from now and a flush
    // follows at once.
    if (slap >= 10000 || slap < -10000) {
        m_TsFlush = current;
        slap = 0;
    }
    if (slap >= 0) {
        m_TsFlush += m_Interval;
        // Missed intervals are skipped, not caught up. With an interval of 10 and a flush due at
        // 100, a call at 105 sets the next to 110, while a call at 125 sets it to 135.
        if (Diff(current, m_TsFlush) >= 0) m_TsFlush = current + m_Interval;
        Flush();
    }
}

// Tells when Update is next worth calling, without changing anything. At 1000, with a flush due at
// 1008 and a resend due at 1005, the answer is 1005; it is never more than one interval ahead.
std::uint32_t Kcp::Check(std::uint32_t current) const {
    if (!m_Updated) return current;
    std::uint32_t tsFlush = m_TsFlush;
    if (Diff(current, tsFlush) >= 10000 || Diff(current, tsFlush) < -10000) tsFlush = current;
    if (Diff(current, tsFlush) >= 0) return current;
    std::int32_t minimal = Diff(tsFlush, current);
    for (const Segment& seg : m_SndBuf) {
        const std::int32_t diff = Diff(seg.resendts, current);
        if (diff <= 0) return current;
        minimal = std::min(minimal, diff);
    }
    minimal = std::min<std::int32_t>(minimal, static_cast<std::int32_t>(m_Interval));
    return current + static_cast<std::uint32_t>(minimal);
}

}  // namespace Net::Udp::Common
