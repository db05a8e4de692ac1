/*
 * Checks how SplitPack cuts the reads of a connection into frames inside one receive buffer. The
 * offset and count of the event args describe the window for the next read: after each split the
 * unfinished bytes sit at the start and the window begins right behind them. The fixture imitates
 * the reads by copying into that window and calling SplitPack, and its consumer collects the
 * bodies. The cases cover waiting bytes, growth for large frames, and lengths or byte counts that
 * must be refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "network/Helper/NetHelper.h"
#include "network/Net/Common/NetException.h"
#include "network/Net/Common/SplitPack.h"

namespace {

using namespace Net::Common;

Host::Bytes Frame(const Host::Bytes& body) {
    Host::Bytes out(4);
    const auto n = static_cast<std::uint32_t>(body.size());
    // Copies the integer as it lies in memory, so the prefix is in the machine's own byte order.
    std::memcpy(out.data(), &n, 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Host::Bytes Join(std::initializer_list<Host::Bytes> parts) {
    Host::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Host::Bytes Pattern(std::size_t n) {
    Host::Bytes out(n);
    // 7 is odd, so the values repeat only after 256 bytes, and a body shifted by a few bytes or
    // put together wrongly will not compare equal.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return out;
}

// A receive state fed as a connection's reads fill it: each read lands in the window and is split.
class SplitPackTest : public ::testing::Test {
protected:
    SplitPackTest() { args_.SetBuffer(Host::Bytes(4096), 0, 4096); }

    // Feeds `bytes` in reads as large as the window allows.
    void Feed(const Host::Bytes& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            // Offset and Count are read afresh on every turn, because SplitPack moves the window
            // and may put a larger buffer in place.
            const std::size_t n = std::min<std::size_t>(bytes.size() - at, args_.Count());
            std::memcpy(args_.Buffer().data() + args_.Offset(), bytes.data() + at, n);
            at += n;
            SplitPack(args_, static_cast<int>(n), consumer_);
        }
    }

    SocketAsyncEventArgs args_;
    std::vector<Host::Bytes> frames_;
    FrameConsumer consumer_ = [this](std::span<const std::uint8_t> buffer, int offset, int size) {
        // Copied, because the bytes belong to the receive buffer, which later reads overwrite.
        frames_.emplace_back(buffer.begin() + offset, buffer.begin() + offset + size);
    };
};

TEST_F(SplitPackTest, FramesAndWhatWaits) {
    struct Case {
        const char* name;
        Host::Bytes read;
        std::vector<Host::Bytes> frames;
        int left;
    };
    // Four bytes wait whatever length they announce. A fifth byte lets an announced 0 go out as an
    // empty frame, and that byte stays as the 1 left over.
    const Case cases[] = {
        {"four bytes of a prefix wait", {0x09, 0, 0, 0}, {}, 4},
        {"a whole prefix announcing 0 waits", {0, 0, 0, 0}, {}, 4},
        {"an empty frame with one byte behind it", {0, 0, 0, 0, 0xAA}, {{}}, 1},
        {"two frames and half a third",
         Join({Frame({1, 2, 3}), Frame({4, 5}), {10, 0, 0, 0, 6, 6, 6, 6}}),
         {{1, 2, 3}, {4, 5}},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        args_.SetBuffer(Host::Bytes(4096), 0, 4096);
        frames_.clear();
        Feed(c.read);
        EXPECT_EQ(frames_, c.frames);
        // The bytes left over are also the offset of the next read, which is therefore appended to
        // them.
        EXPECT_EQ(args_.Offset(), c.left);
        EXPECT_EQ(args_.Count(), 4096 - c.left);
        // What is left sits at the start of the buffer.
        EXPECT_TRUE(std::equal(c.read.end() - c.left, c.read.end(), args_.Buffer().begin()));
    }

    // The rest of the half frame completes it.
    frames_.clear();
    // Continues from the state of the last case, so that case has to stay last. It left a prefix
    // of 10 and four body bytes, and these six complete the body.
    Feed({6, 6, 6, 6, 6, 6});
    EXPECT_EQ(frames_, (std::vector<Host::Bytes>{Host::Bytes(10, 6)}));
    EXPECT_EQ(args_.Offset(), 0);
}

TEST_F(SplitPackTest, LargeFramesGrowTheBufferWhichStays) {
    // The prefix counts towards the size: 5004 bytes need 8192, 8196 need 16384, and 4092 + 4
    // fills the 4096 there already are without growth.
    const std::pair<std::size_t, std::size_t> cases[] = {{5000, 8192}, {8192, 16384}, {4092, 4096}};
    for (const auto& [size, buffer] : cases) {
        SCOPED_TRACE(size);
        args_.SetBuffer(Host::Bytes(4096), 0, 4096);
        frames_.clear();
        const Host::Bytes body = Pattern(size);
        // The small frame behind the large one shows that the split finds its place again after
        // growing.
        Feed(Join({Frame(body), Frame({42})}));
        ASSERT_EQ(frames_.size(), 2u);
        EXPECT_EQ(frames_[0], body);
        EXPECT_EQ(frames_[1], Host::Bytes{42});
        EXPECT_EQ(args_.Buffer().size(), buffer);
        // Nothing is left over, so the window is the whole buffer again.
        EXPECT_EQ(args_.Count(), static_cast<int>(buffer));
    }
    // Small frames afterwards keep the grown buffer.
    args_.SetBuffer(Host::Bytes(4096), 0, 4096);
    Feed(Frame(Pattern(5000)));
    Feed(Frame({1}));
    EXPECT_EQ(args_.Buffer().size(), 8192u);
}

TEST_F(SplitPackTest, HostileLengthsCloseBeforeAnythingIsAllocated) {
    // The first two are negative when taken as a signed int; the third is just one above the
    // limit.
    const std::uint32_t lengths[] = {0x80000000u, 0xFFFFFFFFu,
                                     static_cast<std::uint32_t>(Helper::NetHelper::MaxFrameSize()) + 1};
    for (const std::uint32_t n : lengths) {
        SCOPED_TRACE(n);
        args_.SetBuffer(Host::Bytes(4096), 0, 4096);
        frames_.clear();
        Host::Bytes read = Frame({7});
        // The good frame takes 5 bytes. The 8 added ones hold the bad prefix and four bytes behind
        // it, since a prefix with nothing behind it would merely wait.
        read.resize(read.size() + 8);
        std::memcpy(read.data() + 5, &n, 4);
        EXPECT_THROW(Feed(read), NetException);
        // The frame before the bad one was delivered; the buffer did not grow.
        EXPECT_EQ(frames_, (std::vector<Host::Bytes>{{7}}));
        EXPECT_EQ(args_.Buffer().size(), 4096u);
    }
    // The window has room for 96 bytes, so a read of 97 cannot be true, and neither can a negative
    // one.
    args_.SetBuffer(Host::Bytes(4096), 4000, 96);
    EXPECT_THROW(SplitPack(args_, 97, consumer_), NetException);
    EXPECT_THROW(SplitPack(args_, -1, consumer_), NetException);
}

}  // namespace
