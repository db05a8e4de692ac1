/*
 * Exercises two per-thread caches of reusable string builders: one hands out shared std::string
 * objects, the other TStringBuilder objects. Acquire marks a cached builder as used and a release
 * makes it free again, so the tests follow Count (builders held) and UsedCount (builders out)
 * through each step. The caches are static and keep their state between calls, so the tests run
 * their bodies on new threads to get known starting counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include "common/Runtime/GCOptmize/TStringBuilderCache.h"
#include "common/Runtime/Utils/ArgumentOutOfRangeException.h"
#include "common/Runtime/Utils/StringBuilderCache.h"

namespace {

using Qor::StringBuilderCache;
using Qor::TStringBuilderCache;

// Each thread has its own caches, so a new thread starts from the state of first use.
void OnFreshThread(const std::function<void()>& body) {
    // Joining before returning keeps the body and whatever it captured by reference alive for the
    // whole run, and lets the next test start only after this one has ended.
    std::thread(body).join();
}

TEST(BuilderCacheTest, FreshStringCacheHandsOutItsPremadeBuilderTwice) {
    OnFreshThread([] {
        EXPECT_EQ(StringBuilderCache::UsedCount(), 0);
        EXPECT_EQ(StringBuilderCache::Count(), 1);
        auto first = StringBuilderCache::Acquire();
        EXPECT_EQ(StringBuilderCache::UsedCount(), 1);
        // Acquire is called without a size here, and the premade builder must already offer room
        // for 256 characters.
        EXPECT_GE(first->capacity(), 256u);
        first->append("left over");
        StringBuilderCache::Release(first);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 0);
        auto second = StringBuilderCache::Acquire();
        // The same object comes back, but emptied: the text "left over" must not reach the next
        // taker.
        EXPECT_EQ(second, first);
        EXPECT_TRUE(second->empty());
        EXPECT_EQ(StringBuilderCache::UsedCount(), 1);
        EXPECT_EQ(StringBuilderCache::Count(), 1);
    });
}

TEST(BuilderCacheTest, ReleasingInTakingOrderFreesEverySlot) {
    OnFreshThread([] {
        auto a = StringBuilderCache::Acquire();
        auto b = StringBuilderCache::Acquire();
        auto c = StringBuilderCache::Acquire();
        EXPECT_EQ(StringBuilderCache::UsedCount(), 3);
        EXPECT_NE(a, b);
        EXPECT_NE(b, c);
        // The builders go back in the order they were taken, not in reverse, so a release has to
        // find the right slot wherever it lies instead of assuming that the last one taken returns
        // first.
        for (const auto& sb : {a, b, c}) StringBuilderCache::Release(sb);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 0);
        EXPECT_EQ(StringBuilderCache::Count(), 3);
        // All three are free again: three more takers get exactly these three.
        auto x = StringBuilderCache::Acquire(), y = StringBuilderCache::Acquire(), z = StringBuilderCache::Acquire();
        for (const auto& sb : {x, y, z}) EXPECT_TRUE(sb == a || sb == b || sb == c);
        EXPECT_EQ(StringBuilderCache::Count(), 3);
    });
}

TEST(BuilderCacheTest, OversizedAndSurplusBuildersStayOutOfTheCache) {
    OnFreshThread([] {
        // A request for 600 is served by a builder the cache does not track: the used count stays
        // 0 while it is out, and releasing it leaves the count at the single premade builder.
        auto big = StringBuilderCache::Acquire(600);
        EXPECT_GE(big->capacity(), 600u);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 0);
        StringBuilderCache::Release(big);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 0);
        EXPECT_EQ(StringBuilderCache::Count(), 1);

        // The premade builder serves the first taker and four new ones join for the next four,
        // which reaches the limit of five. The sixth still gets a builder, but the counts do not
        // move.
        std::shared_ptr<std::string> taken[6];
        for (auto& sb : taken) sb = StringBuilderCache::Acquire();
        EXPECT_EQ(StringBuilderCache::Count(), 5);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 5);  // the sixth is the taker's alone

        // A cached builder that grew past the limit while out is never taken back.
        taken[0]->reserve(2000);
        // The slot goes on counting as used after this release, so UsedCount remains 5 instead of
        // dropping to 4.
        StringBuilderCache::Release(taken[0]);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 5);
    });
}

TEST(BuilderCacheTest, ForeignBuildersJoinOnlyWithoutTheStrictCheck) {
    OnFreshThread([] {
        auto foreign = std::make_shared<std::string>();
        foreign->reserve(100);
        // With the strict flag set, a builder that the cache did not hand out is turned away and
        // Count stays at 1.
        StringBuilderCache::Release(foreign, true);
        EXPECT_EQ(StringBuilderCache::GetContentAndRelease(foreign), "");  // strict too
        EXPECT_EQ(StringBuilderCache::Count(), 1);

        StringBuilderCache::Release(foreign, false);  // joins as a free builder
        EXPECT_EQ(StringBuilderCache::Count(), 2);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 0);

        // Every slot out and at least two: a newcomer takes slot 0 and its old builder leaves.
        auto premade = StringBuilderCache::Acquire(50);
        // Both cached builders are now out, which is the state in which a newcomer displaces one
        // instead of being added.
        EXPECT_EQ(StringBuilderCache::Acquire(50), foreign);
        auto newcomer = std::make_shared<std::string>("text");
        // The text is returned before the builder is cached. Count stays at 2 because slot 0 is
        // replaced, and UsedCount falls from 2 to 1 because the newcomer enters as free.
        EXPECT_EQ(StringBuilderCache::GetStringAndRelease(newcomer), "text");
        EXPECT_EQ(StringBuilderCache::Count(), 2);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 1);
        EXPECT_EQ(StringBuilderCache::Acquire(1), newcomer);
        EXPECT_EQ(*premade, "");  // its taker still holds it, outside the cache
    });
}

TEST(BuilderCacheTest, TextCacheGrowsTheLastFreeBuilderWhenNoneFits) {
    OnFreshThread([] {
        EXPECT_EQ(TStringBuilderCache::Count(), 0);
        // This cache starts with no builders, so one of capacity 64 is put in first to make the
        // next request too large for it.
        TStringBuilderCache::Preserve(1, 64);
        auto sb = TStringBuilderCache::Acquire(100);
        // A request for 100 does not fit in 64, so the same builder is enlarged to 128 and Count
        // stays at 1.
        EXPECT_EQ(sb->Capacity(), 128);
        EXPECT_EQ(TStringBuilderCache::Count(), 1);
        EXPECT_EQ(TStringBuilderCache::UsedCount(), 1);

        sb->Append("path/").Append(42);
        const auto text = TStringBuilderCache::GetContentAndRelease(sb);
        EXPECT_EQ(text, "path/42");
        EXPECT_EQ(TStringBuilderCache::UsedCount(), 0);

        // The string cache instead makes a new builder and leaves the small one free.
        auto small = StringBuilderCache::Acquire(64);
        StringBuilderCache::Release(small);
        // The premade builder and the one just released are both free, yet neither is handed out
        // as it is for 400. The total of 2 is checked after this call.
        auto larger = StringBuilderCache::Acquire(400);
        EXPECT_NE(larger, small);
        EXPECT_EQ(StringBuilderCache::Count(), 2);
    });
}

TEST(BuilderCacheTest, DisposeGivesTheBuilderBackOnce) {
    OnFreshThread([] {
        auto sb = TStringBuilderCache::StartAppend("abc");
        EXPECT_EQ(sb->ToString(), "abc");
        EXPECT_EQ(TStringBuilderCache::UsedCount(), 1);
        sb->Dispose();
        EXPECT_EQ(TStringBuilderCache::UsedCount(), 0);
        sb->Dispose();  // already free: nothing
        EXPECT_EQ(TStringBuilderCache::UsedCount(), 0);
        // The second Dispose must not upset the slot: the builder can still be taken, and it is
        // the same object.
        EXPECT_EQ(TStringBuilderCache::Acquire(), sb);

        Qor::TStringBuilder outside;
        outside.Dispose();  // not the cache's: nothing
        EXPECT_EQ(TStringBuilderCache::Count(), 1);
    });
}

TEST(BuilderCacheTest, PreserveFillsUpToFiveAndRejectsNonPositiveArguments) {
    OnFreshThread([] {
        TStringBuilderCache::Preserve(3, 32);
        // Three builders are already present, so asking for nine more adds only two before the
        // limit of five stops it.
        TStringBuilderCache::Preserve(9, 32);
        EXPECT_EQ(TStringBuilderCache::Count(), 5);
        // Each pair breaks one argument and keeps the other valid, so the exception has to name
        // the parameter that was at fault.
        for (auto [count, capacity, param] : {std::tuple{0, 8, "count"}, std::tuple{1, 0, "capacity"}}) {
            try {
                TStringBuilderCache::Preserve(count, capacity);
                ADD_FAILURE() << param;
            } catch (const Qor::ArgumentOutOfRangeException& e) {
                EXPECT_EQ(e.ParamName(), param);
                EXPECT_EQ(e.Key(), "ArgumentOutOfRange_MustBePositive");
            }
        }
        EXPECT_TRUE(StringBuilderCache::Swap(0, 0) == false);
        // With five builders the valid indices are 0 to 4, so 5 is the first one out of range.
        // Swapping an index with itself, as above, is allowed and reports false.
        EXPECT_THROW(TStringBuilderCache::Swap(0, 5), Qor::ArgumentOutOfRangeException);
    });
}

TEST(BuilderCacheTest, EachThreadHasItsOwnCache) {
    OnFreshThread([] {
        auto mine = StringBuilderCache::Acquire();
        std::shared_ptr<std::string> theirs;
        std::thread([&] {
            theirs = StringBuilderCache::Acquire();
            // One builder is out on this thread although the outer thread also holds one; a shared
            // count would read 2 here.
            EXPECT_EQ(StringBuilderCache::UsedCount(), 1);
        }).join();
        EXPECT_NE(mine, theirs);
        EXPECT_EQ(StringBuilderCache::UsedCount(), 1);
    });
}

}  // namespace
