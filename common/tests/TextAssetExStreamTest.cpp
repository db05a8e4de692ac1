/*
 * Checks a read-only stream over bytes from two sources: a text asset's native memory, or a shared
 * managed array that the stream keeps alive. Reading and seeking come first, then the rules of
 * disposal. Close, Dispose, Detach and destruction share one state that decides whether the
 * OnDispoing callback still runs, and the two sources differ in what Detach does.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/Runtime/IO/StreamErrors.h"
#include "common/Runtime/Settings/TextAssetEx.h"

namespace QorTextStreamTest {

using Qor::Misc::SeekOrigin;
using Qor::Misc::TextAssetEx;
using Qor::Misc::TextAssetExStream;

namespace {

// Reads from the current position to the end, where Read returns 0. The chunk of three bytes makes
// most texts here need several reads, the last of them partly filled.
std::string ReadAll(TextAssetExStream& stream) {
    std::string out;
    std::array<std::byte, 3> chunk{};
    while (const auto n = stream.Read(chunk)) out.append(reinterpret_cast<const char*>(chunk.data()), n);
    return out;
}

TEST(TextAssetExStreamTest, ReadsTheAssetBytesAndIsReadOnly) {
    const Host::TextAsset asset("h\xC3\xA9llo, table");
    auto stream = TextAssetEx::GetStream(asset);
    EXPECT_FALSE(stream->UseManagedBuffer());
    EXPECT_TRUE(stream->CanRead());
    EXPECT_TRUE(stream->CanSeek());
    EXPECT_FALSE(stream->CanWrite());
    // Lengths are in bytes: the accented letter takes two in UTF-8, so twelve characters make 13.
    EXPECT_EQ(stream->Length(), 13);
    EXPECT_EQ(stream->Capacity(), 13);
    EXPECT_EQ(ReadAll(*stream), asset.text());

    // 13 - 5 = 8, the start of "table".
    EXPECT_EQ(stream->Seek(-5, SeekOrigin::End), 8);
    EXPECT_EQ(ReadAll(*stream), "table");
    EXPECT_EQ(stream->Seek(1, SeekOrigin::Begin), 1);
    EXPECT_EQ(stream->Seek(2, SeekOrigin::Current), 3);
    EXPECT_THROW(stream->SetPosition(-1), std::out_of_range);

    const std::array<std::byte, 1> one{};
    EXPECT_THROW(stream->Write(one), Qor::NotSupportedException);
    EXPECT_THROW(stream->SetLength(1), Qor::NotSupportedException);

    const auto empty = TextAssetEx::GetStream(Host::TextAsset(""));
    EXPECT_EQ(empty->Length(), 0);
    EXPECT_EQ(ReadAll(*empty), "");
}

TEST(TextAssetExStreamTest, OnDispoingRunsOnceOnTheFirstDisposal) {
    struct Case {
        const char* name;
        void (*dispose)(TextAssetExStream&);
        int expectedCalls;
    };
    // The first disposal settles the outcome. Dispose(false) uses it up without calling the owner,
    // so the Dispose(true) and Close after it stay silent. Detach over native memory does not
    // dispose at all.
    const Case cases[] = {
        {"close then dispose",
         [](TextAssetExStream& s) {
             s.Close();
             s.Dispose(true);
         },
         1},
        {"dispose twice",
         [](TextAssetExStream& s) {
             s.Dispose(true);
             s.Dispose(true);
         },
         1},
        {"finalised first",
         [](TextAssetExStream& s) {
             s.Dispose(false);
             s.Dispose(true);
             s.Close();
         },
         0},
        {"detach over native memory", [](TextAssetExStream& s) { s.Detach(); }, 0},
    };
    const Host::TextAsset asset("bytes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = TextAssetEx::GetStream(asset);
        int calls = 0;
        // Set before the disposal under test, since a callback added afterwards would miss it.
        stream->OnDispoing = [&] { ++calls; };
        c.dispose(*stream);
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_FALSE(stream->UseManagedBuffer());
    }

    // Reading after disposal fails; a detach over native memory leaves the stream readable.
    auto closed = TextAssetEx::GetStream(asset);
    closed->Close();
    std::array<std::byte, 1> buffer{};
    EXPECT_THROW(closed->Read(buffer), Qor::ObjectDisposedException);
    auto detached = TextAssetEx::GetStream(asset);
    detached->Detach();
    EXPECT_EQ(ReadAll(*detached), "bytes");

    // A stream dropped without Close is finalised: its owner is not called.
    int calls = 0;
    {
        auto dropped = TextAssetEx::GetStream(asset);
        // The counter is declared outside the block so that it outlives the stream and can be read
        // after the destructor has run.
        dropped->OnDispoing = [&] { ++calls; };
    }
    EXPECT_EQ(calls, 0);
}

TEST(TextAssetExStreamTest, AManagedArrayIsHeldUntilClose) {
    auto bytes = std::make_shared<const std::vector<std::byte>>(
        std::vector<std::byte>{std::byte{'a'}, std::byte{'b'}, std::byte{'c'}});
    // Observes the array without owning it. As `bytes` is moved into the stream next, the stream
    // holds the last reference, and expiry shows when it lets go.
    const std::weak_ptr<const std::vector<std::byte>> watch = bytes;
    TextAssetExStream stream(std::move(bytes));
    EXPECT_TRUE(stream.UseManagedBuffer());
    EXPECT_EQ(stream.Length(), 3);
    EXPECT_EQ(ReadAll(stream), "abc");

    int calls = 0;
    stream.OnDispoing = [&] { ++calls; };
    // Over a managed array Detach does call the owner and ends reading, but the array stays held
    // until Close. Close then releases it without a second call.
    stream.Detach();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stream.CanRead());
    EXPECT_TRUE(stream.UseManagedBuffer());
    EXPECT_FALSE(watch.expired());

    stream.Close();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(stream.UseManagedBuffer());
    EXPECT_TRUE(watch.expired());

    // An empty array is a valid source of length 0; a null pointer is refused.
    TextAssetExStream empty(std::make_shared<const std::vector<std::byte>>());
    EXPECT_TRUE(empty.UseManagedBuffer());
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_THROW(TextAssetExStream(TextAssetExStream::ManagedBuffer{}), Qor::ArgumentNullException);
}

}  // namespace
}  // namespace QorTextStreamTest
