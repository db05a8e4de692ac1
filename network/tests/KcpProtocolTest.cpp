// The ARQ protocol against what its public description says a peer sees: the test plays the peer
// with segments it writes and reads by hand (KcpWire.h), one protocol instance with the UDP
// connection's settings on the other end.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "network/Net/Udp/Common/Kcp.h"
#include "network/tests/KcpWire.h"

namespace {

using Net::Udp::Common::Kcp;
using NetTest::Datagram;
using NetTest::Segments;
using NetTest::WireSegment;

constexpr std::uint32_t kConv = 10086;

class KcpProtocolTest : public ::testing::Test {
public:
    KcpProtocolTest() : kcp(kConv, [this](std::span<const std::uint8_t> d) { out.emplace_back(d.begin(), d.end()); }) {
        kcp.NoDelay(false, 30, 2, true);
        kcp.SetMtu(1400);
        kcp.WndSize(32, 32);
        kcp.Update(now);
    }
    // Moves the clock on by `ms` in steps of 10 ms, as the connection's tick does.
    void Tick(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += 10) kcp.Update(now += 10);
    }
    // What the instance wrote since the last call, segment by segment.
    std::vector<WireSegment> Sent() {
        std::vector<WireSegment> all;
        for (const Host::Bytes& d : out)
            for (WireSegment& s : Segments(d)) all.push_back(std::move(s));
        out.clear();
        return all;
    }
    static std::vector<WireSegment> Of(const std::vector<WireSegment>& all, std::uint8_t cmd) {
        std::vector<WireSegment> some;
        std::copy_if(all.begin(), all.end(), std::back_inserter(some), [&](const auto& s) { return s.cmd == cmd; });
        return some;
    }
    static std::vector<std::uint32_t> Sns(const std::vector<WireSegment>& all) {
        std::vector<std::uint32_t> sns;
        for (const auto& s : all) sns.push_back(s.sn);
        return sns;
    }
    static WireSegment Seg(std::uint8_t cmd, std::uint32_t sn, std::uint32_t una, std::uint16_t wnd = 32,
                           std::uint8_t frg = 0, Host::Bytes data = {}, std::uint32_t ts = 0) {
        WireSegment s;
        s.conv = kConv;
        s.cmd = cmd;
        s.frg = frg;
        s.wnd = wnd;
        s.ts = ts;
        s.sn = sn;
        s.una = una;
        s.data = std::move(data);
        return s;
    }
    std::vector<Host::Bytes> Received() {
        std::vector<Host::Bytes> all;
        Host::Bytes m;
        while (kcp.Recv(m)) all.push_back(m);
        return all;
    }

    std::vector<Host::Bytes> out;
    std::uint32_t now = 1000;
    Kcp kcp;
};

TEST_F(KcpProtocolTest, PushAndWindowTellSegmentsCarryEveryHeaderFieldLittleEndianInItsPlace) {
    ASSERT_TRUE(kcp.Send(Host::Bytes(3000, 5)));
    kcp.Flush();
    const auto pushes = Sent();
    ASSERT_EQ(pushes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pushes[i].conv, kConv);
        EXPECT_EQ(pushes[i].cmd, 81);
        EXPECT_EQ(pushes[i].frg, static_cast<std::uint8_t>(2 - i));
        EXPECT_EQ(pushes[i].wnd, 32);
        EXPECT_EQ(pushes[i].ts, now);
        EXPECT_EQ(pushes[i].sn, i);
        EXPECT_EQ(pushes[i].una, 0u);
        EXPECT_EQ(pushes[i].len, i < 2 ? 1376u : 3000u - 2 * 1376u);
    }

    // A window ask (83) is answered at the next flush by a window tell (84): header only, with the
    // free receive window and the next expected sn.
    kcp.Input(Datagram({Seg(Kcp::CMD_PUSH, 0, 0, 32, 0, {7}, 900)}));
    kcp.Input(Datagram({Seg(Kcp::CMD_WASK, 0, 3)}));
    kcp.Flush();
    const auto all = Sent();
    const auto tells = Of(all, Kcp::CMD_WINS);
    ASSERT_EQ(tells.size(), 1u);
    Host::Bytes bytes;
    NetTest::Put(bytes, tells[0]);
    const Host::Bytes golden{0x66, 0x27, 0, 0, 84, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, golden);
    // The ask's una retired all three pushes.
    EXPECT_EQ(kcp.WaitSnd(), 0);
}

TEST_F(KcpProtocolTest, EveryPushIsAcknowledgedWithItsTimeStampInArrivalOrderAndUnaIsTheNextExpected) {
    kcp.Input(Datagram({Seg(Kcp::CMD_PUSH, 0, 0, 32, 0, {'a'}, 500), Seg(Kcp::CMD_PUSH, 2, 0, 32, 0, {'c'}, 502),
                        Seg(Kcp::CMD_PUSH, 1, 0, 32, 0, {'b'}, 501)}));
    // A repeat is acknowledged again but kept once; a push past the window is neither.
    kcp.Input(
        Datagram({Seg(Kcp::CMD_PUSH, 0, 0, 32, 0, {'a'}, 503), Seg(Kcp::CMD_PUSH, 3 + 32, 0, 32, 0, {'z'}, 504)}));
    kcp.Flush();
    const auto acks = Of(Sent(), Kcp::CMD_ACK);
    ASSERT_EQ(acks.size(), 4u);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> want{{0, 500}, {2, 502}, {1, 501}, {0, 503}};
    for (std::size_t i = 0; i < acks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(acks[i].sn, want[i].first);
        EXPECT_EQ(acks[i].ts, want[i].second);
        EXPECT_EQ(acks[i].una, 3u);
        EXPECT_EQ(acks[i].wnd, 29);
        EXPECT_EQ(acks[i].len, 0u);
    }
    EXPECT_EQ(Received(), (std::vector<Host::Bytes>{{'a'}, {'b'}, {'c'}}));
}

TEST_F(KcpProtocolTest, UnaRetiresEverySegmentBelowItAndAnAckItsOwnSnOnlyTheRestIsResentOnTime) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(kcp.Send(Host::Bytes{static_cast<std::uint8_t>(i)}));
    kcp.Flush();
    EXPECT_EQ(Sns(Of(Sent(), Kcp::CMD_PUSH)), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    // An acknowledgement of sn 3 whose header says una 2.
    kcp.Input(Datagram({Seg(Kcp::CMD_ACK, 3, 2, 32, 0, {}, now)}));
    EXPECT_EQ(kcp.WaitSnd(), 1);
    // The first time-out is the initial retransmission time-out (200 ms) and an eighth of it.
    Tick(220);
    EXPECT_EQ(Sns(Of(Sent(), Kcp::CMD_PUSH)), (std::vector<std::uint32_t>{}));
    Tick(40);
    EXPECT_EQ(Sns(Of(Sent(), Kcp::CMD_PUSH)), (std::vector<std::uint32_t>{2}));
}

struct FastCase {
    const char* name;
    // Acknowledged sns, one inner list a datagram.
    std::vector<std::vector<std::uint32_t>> datagrams;
    bool resent;
};

class KcpFastResend : public KcpProtocolTest, public ::testing::WithParamInterface<FastCase> {};

TEST_P(KcpFastResend, ASegmentIsResentAtTheNextFlushOnceTwoDatagramsAcknowledgedLaterOnes) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(kcp.Send(Host::Bytes{static_cast<std::uint8_t>(i)}));
    kcp.Flush();
    Sent();
    for (const auto& sns : GetParam().datagrams) {
        std::vector<WireSegment> acks;
        for (std::uint32_t sn : sns) acks.push_back(Seg(Kcp::CMD_ACK, sn, 0, 32, 0, {}, now));
        kcp.Input(Datagram(acks));
    }
    // Well before any time-out.
    kcp.Flush();
    EXPECT_EQ(Sns(Of(Sent(), Kcp::CMD_PUSH)),
              GetParam().resent ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, KcpFastResend,
                         ::testing::Values(FastCase{"one_skip", {{1}}, false}, FastCase{"two_skips", {{1}, {2}}, true},
                                           FastCase{"two_acks_in_one_datagram_skip_once", {{1, 2}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KcpProtocolTest, AClosedPeerWindowStopsNewSegmentsAndIsAskedForAtGrowingIntervalsUntilItOpens) {
    ASSERT_TRUE(kcp.Send(Host::Bytes{0}));
    kcp.Flush();
    Sent();
    // The peer takes sn 0 and has no room left.
    kcp.Input(Datagram({Seg(Kcp::CMD_ACK, 0, 1, 0, 0, {}, now)}));
    EXPECT_EQ(kcp.RemoteWindow(), 0);
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(kcp.Send(Host::Bytes{static_cast<std::uint8_t>(i)}));
    const auto asksAt = [&](std::uint32_t until) {
        std::vector<std::uint32_t> at;
        while (now < until) {
            Tick(10);
            const auto sent = Sent();
            EXPECT_TRUE(Of(sent, Kcp::CMD_PUSH).empty()) << now;
            if (!Of(sent, Kcp::CMD_WASK).empty()) at.push_back(now);
        }
        return at;
    };
    const std::uint32_t closed = now;
    const auto asks = asksAt(closed + 7000 + 10500 + 100);
    ASSERT_EQ(asks.size(), 2u);
    // The first ask 7 s after the window was seen closed, the next half as long again after it.
    EXPECT_NEAR(static_cast<double>(asks[0] - closed), 7000, 60);
    EXPECT_NEAR(static_cast<double>(asks[1] - asks[0]), 10500, 40);

    // The peer tells a window of 3: three new segments leave, no more.
    kcp.Input(Datagram({Seg(Kcp::CMD_WINS, 0, 1, 3)}));
    Tick(40);
    EXPECT_EQ(Sns(Of(Sent(), Kcp::CMD_PUSH)), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(KcpProtocolTest, AFullReceiveQueueClosesTheWindowAndReadingTellsThePeerItOpened) {
    std::vector<WireSegment> pushes;
    for (std::uint32_t sn = 0; sn < 32; ++sn) pushes.push_back(Seg(Kcp::CMD_PUSH, sn, 0, 32, 0, {1}, 700));
    kcp.Input(Datagram(pushes));
    kcp.Flush();
    auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().wnd, 0);
    EXPECT_TRUE(Of(sent, Kcp::CMD_WINS).empty());
    Host::Bytes m;
    ASSERT_TRUE(kcp.Recv(m));
    kcp.Flush();
    const auto tells = Of(Sent(), Kcp::CMD_WINS);
    ASSERT_EQ(tells.size(), 1u);
    EXPECT_EQ(tells[0].wnd, 1);
    EXPECT_EQ(tells[0].una, 32u);
}

struct BlockCase {
    const char* name;
    // Fragment numbers of the segments sent first, from sn 0 on.
    std::vector<std::uint8_t> first;
    // Messages whole among them (kept), segments dropped.
    std::vector<Host::Bytes> kept;
    std::uint64_t dropped;
    // The data bytes of each of those segments (their fragment number repeated).
    std::size_t bytes = 1;
};

class KcpUnformable : public KcpProtocolTest, public ::testing::WithParamInterface<BlockCase> {};

// One segment numbered as the first of a message larger than the receive window used to hold
// every later message behind it for good.
TEST_P(KcpUnformable, SegmentsThatCanMakeNoMessageAreAcknowledgedAndDroppedAndTheMessagesAfterThemArrive) {
    const BlockCase& c = GetParam();
    std::uint32_t sn = 0;
    for (std::uint8_t frg : c.first) {
        kcp.Input(Datagram({Seg(Kcp::CMD_PUSH, sn, 0, 32, frg, Host::Bytes(c.bytes, frg), 800)}));
        ++sn;
    }
    for (std::uint8_t i = 0; i < 40; ++i) kcp.Input(Datagram({Seg(Kcp::CMD_PUSH, sn++, 0, 32, 0, {'m', i}, 800)}));
    kcp.Flush();
    const auto acks = Of(Sent(), Kcp::CMD_ACK);
    EXPECT_EQ(acks.size(), c.first.size() + 40);
    std::vector<Host::Bytes> want = c.kept;
    for (std::uint8_t i = 0; i < 40; ++i) want.push_back({'m', i});
    std::vector<Host::Bytes> got;
    // The queue holds 32 at a time; reading makes room for the rest.
    for (int pass = 0; pass < 4; ++pass)
        for (auto& m : Received()) got.push_back(std::move(m));
    EXPECT_EQ(got, want);
    EXPECT_EQ(kcp.DroppedSegments(), c.dropped);
}

std::vector<std::uint8_t> CountDown(int from) {
    std::vector<std::uint8_t> frg(static_cast<std::size_t>(from) + 1);
    std::iota(frg.rbegin(), frg.rend(), std::uint8_t{0});
    return frg;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KcpUnformable,
    ::testing::Values(BlockCase{"first_of_41_alone", {40}, {}, 1}, BlockCase{"first_of_32_alone", {31}, {}, 1},
                      BlockCase{"first_of_256", CountDown(255), {}, 256},
                      BlockCase{"count_broken_off", {3, 2, 5, 4, 3, 2, 1, 0}, {{5, 4, 3, 2, 1, 0}}, 2},
                      // 7 segments of 60000 bytes: more than 255 of 1376.
                      BlockCase{"longer_than_any_message", CountDown(6), {}, 7, 60000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KcpLargeMessageTest, AMessageOf255FragmentsCrossesAReceiveWindowOf32WholeAndOneMoreIsRefused) {
    std::vector<Host::Bytes> toB;
    std::vector<Host::Bytes> toA;
    Kcp a(kConv, [&](std::span<const std::uint8_t> d) { toB.emplace_back(d.begin(), d.end()); });
    Kcp b(kConv, [&](std::span<const std::uint8_t> d) { toA.emplace_back(d.begin(), d.end()); });
    for (Kcp* k : {&a, &b}) {
        k->NoDelay(false, 30, 2, true);
        k->SetMtu(1400);
        k->WndSize(32, 32);
    }
    ASSERT_EQ(a.MaxMessageSize(), 255 * 1376);
    Host::Bytes big(static_cast<std::size_t>(a.MaxMessageSize()));
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
    EXPECT_FALSE(a.Send(Host::Bytes(big.size() + 1)));
    ASSERT_TRUE(a.Send(big));
    ASSERT_TRUE(a.Send(Host::Bytes{42}));
    std::vector<Host::Bytes> got;
    for (std::uint32_t now = 0; now < 20000 && got.size() < 2; now += 10) {
        a.Update(now);
        b.Update(now);
        for (auto& d : std::exchange(toB, {})) b.Input(d);
        for (auto& d : std::exchange(toA, {})) a.Input(d);
        Host::Bytes m;
        while (b.Recv(m)) got.push_back(m);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0] == big);
    EXPECT_EQ(got[1], Host::Bytes{42});
    EXPECT_EQ(b.DroppedSegments(), 0u);
}

}  // namespace
