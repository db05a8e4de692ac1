/*
 * Checks how SplitBuffer cuts a growing byte buffer into frames, each a four-byte length followed
 * by its body. Messages are appended behind bytes already read, whole frames go to a callback in
 * order, and an unfinished one moves to the front to wait for the next message. The tests also
 * cover the room reserved for a large frame and the exception for a length outside the limit.
 */
#include <gtest/gtest.h>

#include "network/Net/Common/NetException.h"
#include "network/Net/Udp/Common/SplitBuffer.h"

namespace {

using Net::Udp::Common::SplitBuffer;

// The length goes lowest byte first and counts the body alone: Frame(2, 1) is 2, 0, 0, 0, 1, 1.
Host::Bytes Frame(std::uint32_t n, std::uint8_t fill) {
    Host::Bytes out{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
                    static_cast<std::uint8_t>(n >> 24)};
    out.insert(out.end(), n, fill);
    return out;
}

Host::Bytes Join(std::initializer_list<Host::Bytes> parts) {
    Host::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The buffer as the connection keeps it, a few bytes already read at its front, fed message by
// message.
struct Split {
    Host::Bytes buffer{9, 9, 9};
    // Counts the three 9s in buffer as already read. They must never show up in a frame, and the
    // split resets this to 0 once it has dropped them.
    std::size_t read = 3;
    std::vector<Host::Bytes> frames;
    void Feed(const Host::Bytes& message) {
        buffer.insert(buffer.end(), message.begin(), message.end());
        SplitBuffer(buffer, read, [&](std::span<const std::uint8_t> b, int offset, int size) {
            // Copied at once, since the span points into the buffer that is being split.
            frames.emplace_back(b.begin() + offset, b.begin() + offset + size);
        });
    }
};

TEST(SplitBufferTest, WholeFramesGoOutInOrderAndWhatIsLeftWaitsAtTheFront) {
    struct Case {
        const char* name;
        std::vector<Host::Bytes> messages;
        std::vector<Host::Bytes> frames;
        Host::Bytes left;
    };
    // 14 bytes in all, so its first 6 are the whole prefix and two of the ten body bytes.
    const Host::Bytes half = Frame(10, 3);
    const Case cases[] = {
        {"two and half of a third",
         {Join({Frame(2, 1), Frame(1, 2), Host::Bytes(half.begin(), half.begin() + 6)})},
         {Frame(2, 1), Frame(1, 2)},
         Host::Bytes(half.begin(), half.begin() + 6)},
        {"a frame over two messages",
         {Host::Bytes(half.begin(), half.begin() + 6), Host::Bytes(half.begin() + 6, half.end())},
         {half},
         {}},
        // Four bytes wait, even a whole prefix of length 0; with more behind it, an empty body.
        {"a bare prefix of 0", {Frame(0, 0)}, {}, Frame(0, 0)},
        {"a prefix of 0 and more", {Frame(0, 0), {1}}, {Frame(0, 0)}, {1}},
        {"three bytes of a prefix", {{5, 0, 0}}, {}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Split s;
        for (const auto& m : c.messages) s.Feed(m);
        std::vector<Host::Bytes> bodies;
        // The callback gets bodies without their prefix, so the four prefix bytes come off the
        // expected frames.
        for (const auto& f : c.frames) bodies.emplace_back(f.begin() + 4, f.end());
        EXPECT_EQ(s.frames, bodies);
        EXPECT_EQ(s.read, 0u);
        EXPECT_EQ(s.buffer, c.left);
    }
}

TEST(SplitBufferTest, APartialFrameLargerThanTheRoomGetsTheNextPowerOfTwoAboveItBehindTheEnd) {
    Split s;
    // Gives up spare capacity, so that the capacity seen below comes from the split.
    s.buffer.shrink_to_fit();
    // A body of 4996 and its prefix make a frame of exactly 5000 bytes.
    const Host::Bytes big = Frame(5000 - 4, 8);
    s.Feed(Host::Bytes(big.begin(), big.begin() + 100));
    EXPECT_TRUE(s.frames.empty());
    // The read bytes went first; room for 8192 more (above 5000) behind the 100 unread.
    EXPECT_EQ(s.buffer.size(), 100u);
    EXPECT_GE(s.buffer.capacity(), 100u + 8192u);
    s.Feed(Host::Bytes(big.begin() + 100, big.end()));
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0], Host::Bytes(big.begin() + 4, big.end()));
}

TEST(SplitBufferTest, ALengthOutsideTheLimitFailsAfterTheFramesBeforeIt) {
    Split s;
    // The fifth byte matters: a bare prefix of four bytes would wait and its length would not be
    // judged.
    EXPECT_THROW(s.Feed(Join({Frame(1, 7), Host::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0}})), Net::Common::NetException);
    EXPECT_EQ(s.frames, (std::vector<Host::Bytes>{{7}}));
    Split t;
    // This length is 0x7FFFFFF0, positive even as a signed int, so a test for negative values
    // alone would let it pass.
    EXPECT_THROW(t.Feed(Host::Bytes{0xF0, 0xFF, 0xFF, 0x7F, 0}), Net::Common::NetException);
}

}  // namespace
