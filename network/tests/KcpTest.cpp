/*
 * Runs the ARQ protocol end to end over a simulated link, then compares single segments byte by
 * byte. An end's output callback puts datagrams in flight, and each step moves the clock, delivers
 * what is due and updates both ends, which may send again. Time is a counter and chance a seeded
 * generator, so nothing waits for a real clock. A test can also keep a datagram back and deliver
 * parts of it by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "network/Net/Udp/Common/Kcp.h"
#include "network/tests/KcpWire.h"

namespace {

using Net::Udp::Common::Kcp;
using NetTest::Segments;

// Two ends over a seeded link that drops `loss` of the datagrams and holds the rest for 5 to 40 ms,
// so that they also arrive out of order; the clock moves 10 ms a step.
class Link {
public:
    // Both ends need the same conversation number, or they refuse each other's datagrams. The
    // callbacks keep `this`, so a Link must stay where it was built.
    Link(double loss, std::uint32_t seed) : loss_(loss), random_(seed) {
        a = std::make_unique<Kcp>(7, [this](std::span<const std::uint8_t> d) { Carry(d, true); });
        b = std::make_unique<Kcp>(7, [this](std::span<const std::uint8_t> d) { Carry(d, false); });
        for (auto* k : {a.get(), b.get()}) {
            k->NoDelay(false, 30, 2, true);
            k->SetMtu(1400);
            k->WndSize(32, 32);
        }
    }
    void Step() {
        now += 10;
        // Due datagrams are taken out before any is delivered, because a send during delivery
        // would add to `flights_` and upset the loop.
        std::vector<Flight> due;
        for (auto it = flights_.begin(); it != flights_.end();) {
            if (it->at <= now) {
                due.push_back(std::move(*it));
                it = flights_.erase(it);
            } else {
                ++it;
            }
        }
        // Delivery comes before the updates, so an end can answer in the same step. Datagrams due
        // in one step keep their sending order; they change places only across steps.
        for (auto& f : due) (f.toB ? b : a)->Input(f.bytes);
        a->Update(now);
        b->Update(now);
    }

    std::unique_ptr<Kcp> a;
    std::unique_ptr<Kcp> b;
    std::uint32_t now = 0;
    std::vector<Host::Bytes> sentByA;
    // While set, datagrams are recorded and not carried (the test hands them over itself).
    bool hold = false;

private:
    struct Flight {
        // Sent at 100 with a delay of 25, a datagram is due at 125 and arrives in the step to 130.
        std::uint32_t at;
        bool toB;
        Host::Bytes bytes;
    };
    void Carry(std::span<const std::uint8_t> d, bool toB) {
        // Recorded before the hold and loss checks, so `sentByA` also has datagrams that never
        // arrive.
        if (toB) sentByA.emplace_back(d.begin(), d.end());
        if (hold) return;
        if (std::uniform_real_distribution<>(0, 1)(random_) < loss_) return;
        const auto delay = std::uniform_int_distribution<std::uint32_t>(5, 40)(random_);
        flights_.push_back({now + delay, toB, Host::Bytes(d.begin(), d.end())});
    }
    double loss_;
    std::mt19937 random_;
    std::vector<Flight> flights_;
};

TEST(KcpTest, EveryMessageArrivesOnceAndInOrderOverALossyReorderingLink) {
    Link link(0.2, 20261229);
    std::vector<Host::Bytes> sent;
    std::mt19937 sizes(5);
    for (int i = 0; i < 300; ++i) {
        Host::Bytes m(std::uniform_int_distribution<int>(1, 4000)(sizes), static_cast<std::uint8_t>(i));
        // The fill repeats after 256 messages; the high byte in front tells message 299 (1, then
        // 43s) from message 43 (0, then 43s).
        m[0] = static_cast<std::uint8_t>(i >> 8);
        sent.push_back(m);
    }
    std::vector<Host::Bytes> got;
    std::size_t next = 0;
    for (int step = 0; step < 20000 && got.size() < sent.size(); ++step) {
        while (next < sent.size() && link.a->WaitSnd() < 64) ASSERT_TRUE(link.a->Send(sent[next++]));
        link.Step();
        Host::Bytes m;
        while (link.b->Recv(m)) got.push_back(m);
    }
    ASSERT_EQ(got.size(), sent.size());
    // A plain comparison keeps a failure from printing every message.
    EXPECT_TRUE(got == sent);
}

TEST(KcpTest, MessagesOfUpTo255FragmentsArriveWholeAndInOrderOverALossyLink) {
    Link link(0.1, 20261231);
    const std::size_t largest = static_cast<std::size_t>(link.a->MaxMessageSize());
    std::vector<Host::Bytes> sent;
    // At this MTU the largest is 255 * 1376 = 350880 bytes. The single byte queued behind it must
    // not overtake it.
    for (std::size_t size : {largest, std::size_t{1}, largest / 3, largest - 1}) {
        Host::Bytes m(size);
        for (std::size_t i = 0; i < size; ++i) m[i] = static_cast<std::uint8_t>(i * 31 + sent.size());
        ASSERT_TRUE(link.a->Send(m));
        sent.push_back(std::move(m));
    }
    std::vector<Host::Bytes> got;
    for (int step = 0; step < 60000 && got.size() < sent.size(); ++step) {
        link.Step();
        Host::Bytes m;
        while (link.b->Recv(m)) got.push_back(m);
    }
    ASSERT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
    EXPECT_EQ(link.b->DroppedSegments(), 0u);
}

TEST(KcpTest, FragmentsCountDownAndASkippedSegmentIsResentAfterTwoAcknowledgements) {
    Link link(0, 1);
    // Three segments in one message: fragment numbers 2, 1, 0.
    ASSERT_TRUE(link.a->Send(Host::Bytes(3000, 1)));
    link.Step();
    std::vector<std::uint8_t> frg;
    for (const auto& d : link.sentByA)
        for (const auto& h : Segments(d))
            if (h.cmd == Kcp::CMD_PUSH) frg.push_back(h.frg);
    EXPECT_EQ(frg, (std::vector<std::uint8_t>{2, 1, 0}));

    // sn 3 is lost; 4 and 5 arrive in two datagrams, whose acknowledgements skip it twice: it is
    // resent at the next flush, well before its time-out.
    for (int i = 0; i < 10; ++i) link.Step();
    // Only new sendings matter from here on. The first message took sn 0 to 2, so the next three
    // segments are 3, 4 and 5.
    link.sentByA.clear();
    Host::Bytes one(10, 9);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(link.a->Send(one));
    link.hold = true;
    link.a->Flush();
    link.hold = false;
    // Each segment is a 24-byte header and 10 bytes of data, so the three share one datagram of
    // 102 bytes.
    ASSERT_EQ(link.sentByA.size(), 1u);
    const Host::Bytes datagram = link.sentByA.back();
    ASSERT_EQ(datagram.size(), 3u * 34u);
    link.b->Input(std::span(datagram).subspan(34, 34));
    // Flushing after each segment puts the acknowledgements in separate datagrams; two in one
    // would count as a single skip.
    link.b->Flush();
    link.b->Input(std::span(datagram).subspan(68, 34));
    link.b->Flush();
    // Forgets the first sending of sn 3, which would otherwise pass for the resend.
    link.sentByA.clear();
    for (int i = 0; i < 5; ++i) link.Step();
    bool resent = false;
    for (const auto& d : link.sentByA)
        for (const auto& h : Segments(d))
            if (h.cmd == Kcp::CMD_PUSH && h.sn == 3) resent = true;
    EXPECT_TRUE(resent);
}

TEST(KcpTest, PushAndAcknowledgementSegmentsHaveTheirGoldenBytes) {
    std::vector<Host::Bytes> out;
    Kcp kcp(0x01020304, [&](std::span<const std::uint8_t> d) { out.emplace_back(d.begin(), d.end()); });
    kcp.WndSize(32, 32);
    kcp.Update(1000);
    ASSERT_TRUE(kcp.Send(Host::Bytes{0xAA, 0xBB}));
    kcp.Flush();
    ASSERT_EQ(out.size(), 1u);
    // Numbers are little-endian: the time stamp 1000 is 0x03E8, written E8 03.
    const Host::Bytes push{0x04, 0x03, 0x02, 0x01, 81, 0, 32, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0,
                           0,    0,    0,    0,    2,  0, 0,  0, 0xAA, 0xBB};
    EXPECT_EQ(out[0], push);

    // The push read back by a peer gives an acknowledgement of sn 0 with the push's time stamp.
    std::vector<Host::Bytes> back;
    Kcp peer(0x01020304, [&](std::span<const std::uint8_t> d) { back.emplace_back(d.begin(), d.end()); });
    peer.WndSize(32, 32);
    peer.Update(2000);
    EXPECT_TRUE(peer.Input(push));
    peer.Flush();
    ASSERT_EQ(back.size(), 1u);
    // The window is 31 because the unread message takes one of the 32 places, and una 1 is the
    // next sn expected.
    const Host::Bytes ack{0x04, 0x03, 0x02, 0x01, 82, 0, 31, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0,
                          1,    0,    0,    0,    0,  0, 0,  0};
    EXPECT_EQ(back[0], ack);
    Host::Bytes message;
    EXPECT_TRUE(peer.Recv(message));
    EXPECT_EQ(message, (Host::Bytes{0xAA, 0xBB}));

    // Other conversations, cut headers and unknown commands are refused.
    EXPECT_FALSE(peer.Input(Host::Bytes(push.begin(), push.begin() + 20)));
    Host::Bytes other = push;
    // The low byte of the conversation number comes first on the wire.
    other[0] = 9;
    EXPECT_FALSE(peer.Input(other));
    Host::Bytes unknown = push;
    unknown[4] = 90;
    EXPECT_FALSE(peer.Input(unknown));
    EXPECT_FALSE(kcp.Send(Host::Bytes(static_cast<std::size_t>(kcp.MaxMessageSize()) + 1)));
}

}  // namespace
