/*
 * Exercises the list, dictionary, plain and callback pools and the keyed object pool through their
 * public calls. The list, dictionary and plain pools are reached through static calls, so what is
 * released stays for later users of the same element type, while the callback and keyed pools are
 * local objects that start empty. Where the order of reuse is checked, the newest returned object
 * comes out first. The fixture captures the log, so a repeated release can be recognised by its
 * error line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/Runtime/Utils/DictionaryPool.h"
#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/ObjectPool.h"
#include "common/Runtime/Utils/Pool.h"
#include "common/Runtime/Utils/Utility_ObjectPool.h"
#include "host/testing/LogCapture.h"

namespace {

using Host::LogType;
using Qor::Utility::ListPool;

constexpr const char* kRepeatLine = "Internal error. Trying to destroy object that is already released to pool.";

class PoolsTest : public ::testing::Test {
protected:
    // The switch is process-wide, so TearDown must turn it back on for other fixtures. The capture
    // still receives the lines while the console is off.
    void SetUp() override { Host::Log::SetConsoleEnabled(false); }
    void TearDown() override { Host::Log::SetConsoleEnabled(true); }
    Host::Testing::LogCapture logs_;
};

struct Tag {};  // a distinct element type, so each test starts from a fresh process-wide pool

TEST_F(PoolsTest, ListPoolHandsBackTheNewestListEmptiedWithItsCapacity) {
    struct Item {
        std::string text;
    };
    auto* first = ListPool<Item>::Get();
    EXPECT_TRUE(first->empty());
    // Forty elements force an allocation, so the capacities compared below match only if the
    // release empties the vector but keeps its storage.
    first->assign(40, Item{"kept alive?"});
    const auto capacity = first->capacity();
    ListPool<Item>::Release(first);
    EXPECT_TRUE(first->empty()) << "emptied when given back, not when taken";

    auto* again = ListPool<Item>::Get();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->capacity(), capacity);

    // The only pooled list is out again, so this call has to make a second one.
    auto* other = ListPool<Item>::Get();
    EXPECT_NE(other, again);
    ListPool<Item>::Release(again);  // A
    ListPool<Item>::Release(other);  // B
    EXPECT_EQ(ListPool<Item>::Get(), other);
    EXPECT_EQ(ListPool<Item>::Get(), again);

    ListPool<Item>::Release(nullptr);
    EXPECT_TRUE(logs_.Messages().empty());
}

TEST_F(PoolsTest, ListPoolReportsAnImmediateRepeatOnceAndNeverHandsOneListToTwoHolders) {
    auto* list = ListPool<Tag*>::Get();
    ListPool<Tag*>::Release(list);
    // The list is on top of the pool when it is given back again. Were it stored twice, both Get
    // calls below would return it and two holders would share one list.
    ListPool<Tag*>::Release(list);
    EXPECT_EQ(logs_.Count(kRepeatLine, LogType::Error), 1);

    auto* first = ListPool<Tag*>::Get();
    auto* second = ListPool<Tag*>::Get();
    EXPECT_EQ(first, list);
    EXPECT_NE(second, list);
}

TEST_F(PoolsTest, ObjectPoolCountsAndCallbacks) {
    std::vector<std::string> calls;
    // The first callback runs on Get, the second on Release. New strings are still empty when the
    // first three Get calls run, hence the bare "get " entries expected below.
    Qor::Utility::ObjectPool<std::string> pool([&](std::string& s) { calls.push_back("get " + s); },
                                               [&](std::string& s) { calls.push_back("release " + s); });
    std::string* a = pool.Get();
    std::string* b = pool.Get();
    std::string* c = pool.Get();
    *a = "a";
    *b = "b";
    *c = "c";
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
    pool.Release(a);
    pool.Release(b);
    pool.Release(b);  // reported, no callback, not pushed
    pool.Release(c);
    // Three, not four: the repeated release of b added nothing.
    EXPECT_EQ(pool.CountInactive(), 3);
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"get ", "get ", "get ", "release a", "release b", "release c", "get c"}));
    EXPECT_EQ(logs_.Count(kRepeatLine), 1);

    pool.Release(c);
    calls.clear();
    pool.Clear();
    EXPECT_EQ(pool.CountInactive(), 0);
    // CountAll counts the objects made, and Clear does not lower it. With no idle objects left,
    // the active count reads 3 - 0 = 3, and the next Get makes the fourth object.
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(pool.Get(), nullptr);
    EXPECT_EQ(pool.CountAll(), 4);
}

TEST_F(PoolsTest, DictionaryPoolEmptiesAndPoolKeepsState) {
    using Dicts = Qor::Utility::DictionaryPool<int, Tag>;
    auto* d = Dicts::Get();
    (*d)[1] = Tag{};
    Dicts::Release(d);
    Dicts::Release(nullptr);
    // Reading d after its release works because the pool keeps the object alive; the entry was
    // removed on release.
    EXPECT_TRUE(d->empty());
    EXPECT_EQ(Dicts::Get(), d);

    struct Record {
        int id = 0;
        std::string name;
    };
    Record* r = Qor::Utility::Pool<Record>::Get();
    EXPECT_EQ(r->id, 0);
    r->id = 7;
    r->name = "seven";
    Qor::Utility::Pool<Record>::Release(r);
    Record* again = Qor::Utility::Pool<Record>::Get();
    EXPECT_EQ(again, r);
    // Unlike the list and dictionary pools, this one resets nothing, so whoever takes an object
    // must set its fields before relying on them.
    EXPECT_EQ(again->id, 7);
    EXPECT_EQ(again->name, "seven");
}

TEST_F(PoolsTest, KeyedObjectPoolLimitsEachKeyToCapacityPlusOne) {
    struct Case {
        int capacity;
        int accepted;
    };
    // With capacity 2, the values 0, 1 and 2 are accepted and 3 and 4 refused. A negative capacity
    // acts like 0, which still admits one object.
    for (const Case c : {Case{2, 3}, Case{0, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.capacity);
        Qor::ObjectPool pool(c.capacity);
        int accepted = 0;
        for (int i = 0; i < 5; ++i) accepted += pool.Add("path", i) ? 1 : 0;
        EXPECT_EQ(accepted, c.accepted);
        // Counts down because the last accepted object comes out first; one further Get then
        // answers with an empty Any.
        for (int i = c.accepted - 1; i >= 0; --i) EXPECT_EQ(std::any_cast<int>(pool.Get("path")), i);
        EXPECT_FALSE(pool.Get("path").has_value());
    }
}

TEST_F(PoolsTest, KeyedObjectPoolRefusesEmptyKeysAndObjectsAndClearDisposesNewestFirst) {
    Qor::ObjectPool pool(4);
    EXPECT_FALSE(pool.Add("", 1));
    EXPECT_FALSE(pool.Add("a", Host::Any{}));
    EXPECT_FALSE(pool.Get("").has_value());
    EXPECT_FALSE(pool.Get("missing").has_value());

    pool.Add("a", 1);
    pool.Add("a", 2);
    pool.Add("b", 3);
    std::vector<int> disposed;
    pool.Clear([&](Host::Any& obj) { disposed.push_back(std::any_cast<int>(obj)); });
    // Sorted because the objects lie under two keys, and no order between keys is asserted here.
    std::sort(disposed.begin(), disposed.end());
    EXPECT_EQ(disposed, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(pool.Get("a").has_value());

    pool.Add("a", 1);
    // A null callback is allowed: the objects are dropped without being handed to anyone.
    pool.Clear(nullptr);
    EXPECT_FALSE(pool.Get("a").has_value());
}

TEST_F(PoolsTest, KeyedObjectPoolClearsOneKeyNewestFirst) {
    Qor::ObjectPool pool(4);
    for (int i = 0; i < 3; ++i) pool.Add("a", i);
    std::vector<int> disposed;
    pool.Clear([&](Host::Any& obj) { disposed.push_back(std::any_cast<int>(obj)); });
    // Not sorted here: with a single key the order is fixed, and 0, 1, 2 are disposed as 2, 1, 0.
    EXPECT_EQ(disposed, (std::vector<int>{2, 1, 0}));
}

}  // namespace
