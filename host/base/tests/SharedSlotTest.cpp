// The shared slot: loads and stores from many threads at once (scripts/tsan reports a race where
// they are not ordered), the value let go outside the lock, and the store that keeps the first.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "host/base/SharedSlot.h"

namespace {

using Host::SharedSlot;

TEST(SharedSlotTest, ReadersOnOtherThreadsSeeWholeValuesWhileTheOwnerReplacesThem) {
    struct Value {
        explicit Value(int n) : n(n), twice(2 * n) {}
        int n;
        int twice;
    };
    SharedSlot<const Value> slot(std::make_shared<const Value>(0));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!done.load())
                if (auto value = slot.Load(); value && value->twice != 2 * value->n) ++torn;
        });
    for (int i = 1; i <= 2000; ++i) slot.Store(std::make_shared<const Value>(i));
    slot.Store(nullptr);
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(slot.Load(), nullptr);
}

TEST(SharedSlotTest, AValueGoesOnceItsLastHolderDoesAndTheFirstStoreIntoAnEmptySlotWins) {
    SharedSlot<int> slot;
    std::weak_ptr<int> first;
    {
        auto value = std::make_shared<int>(1);
        first = value;
        EXPECT_EQ(slot.StoreIfEmpty(value), value);
    }
    EXPECT_EQ(*slot.StoreIfEmpty(std::make_shared<int>(2)), 1) << "the first store is kept";
    auto held = slot.Load();
    EXPECT_EQ(*slot.Exchange(std::make_shared<int>(3)), 1);
    EXPECT_FALSE(first.expired()) << "still held by the reader";
    held.reset();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(*slot.Load(), 3);
}

}  // namespace
