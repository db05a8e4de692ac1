/*
 * Tests a pool that caches objects under names, with a limit on the number of names and a limit on
 * objects per name. Release either caches an object or destroys it, and Get takes one out or
 * creates one. When a new name exceeds the limit, the least recently used name is dropped with its
 * objects. A recorder fixture supplies the callbacks and lists the values of destroyed objects, so
 * the tests can compare which objects went and in what order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Utils/CachePool.h"
#include "common/testing/CachePoolRecorder.h"

namespace {

using Fixture = Qor::Testing::CachePoolRecorder<Qor::Utility::CachePool<std::shared_ptr<int>, int>>;
using Qor::Testing::Ob;

TEST(UtilityCachePoolTest, GetTakesTheNewestCachedObjectElseCreatesElseNone) {
    Fixture f;
    auto pool = f.Make(100, 1);
    EXPECT_EQ(*pool.Get("a", 0), 100);
    auto x = Ob(1);
    pool.Release("a", x);
    EXPECT_EQ(pool.Get("a", 0), x);
    EXPECT_EQ(*pool.Get("a", 0), 101) << "emptied name creates again";

    // Without a create callback, a miss yields a null pointer instead of a new object.
    Qor::Utility::CachePool<std::shared_ptr<int>, int> bare(2, 1);
    EXPECT_EQ(bare.Get("a", 0), nullptr);

    // The cache check may be left out: every object is then cached.
    int destroyed = 0;
    Qor::Utility::CachePool<std::shared_ptr<int>, int> unchecked(
        2, 1, [](const int& v) { return std::make_shared<int>(v); }, [&](std::shared_ptr<int>&) { ++destroyed; });
    auto y = Ob(7);
    unchecked.Release("a", y);
    EXPECT_EQ(unchecked.Get("a", 0), y);
    EXPECT_EQ(*unchecked.Get("a", 3), 3);
    EXPECT_EQ(destroyed, 0);
}

TEST(UtilityCachePoolTest, DropsTheLeastRecentlyUsedName) {
    struct Case {
        const char* name;
        int types;
        std::vector<std::string> steps;  // "r:a" releases under a, "g:a" takes from a
        std::vector<int> destroyed;
    };
    // Objects are numbered from 0 as they are released. In the third case the second release under
    // a finds it full, so object 2 is destroyed at once, yet a still becomes the most recent name.
    // Adding c then drops b and its object 1, giving {2, 1}.
    const Case cases[] = {
        {"a then b then c drops a", 2, {"r:a", "r:b", "r:c"}, {0}},
        {"taking from a keeps it", 2, {"r:a", "r:b", "g:a", "r:a", "r:c"}, {1}},
        {"a full release still refreshes a", 2, {"r:a", "r:b", "r:a", "r:c"}, {2, 1}},
        {"one name at a time", 1, {"r:a", "r:b", "r:c"}, {0, 1}},
        {"no names acts as one", 0, {"r:a", "r:b"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto pool = f.Make(c.types, 1);
        f.Run(pool, c.steps);
        EXPECT_EQ(f.destroyed, c.destroyed);
    }
}

TEST(UtilityCachePoolTest, RefusedObjectIsDestroyedAndLeavesTheOrder) {
    Fixture f;
    auto pool = f.Make(2, 1, [](const std::shared_ptr<int>& ob) { return *ob >= 0; });
    pool.Release("a", Ob(1));
    pool.Release("b", Ob(2));
    pool.Release("a", Ob(-1));  // refused: a must not become the most recent
    EXPECT_EQ(f.destroyed, (std::vector<int>{-1}));
    // The third name exceeds the limit of two. Because the refusal left a as the older name, a's
    // object 1 is destroyed and b's stays.
    pool.Release("c", Ob(3));
    EXPECT_EQ(f.destroyed, (std::vector<int>{-1, 1}));
}

TEST(UtilityCachePoolTest, ClearAllAndDisposeDestroyEveryObjectOnce) {
    Fixture f;
    {
        auto pool = f.Make(10, 3);
        for (int i = 0; i < 3; ++i) pool.Release("a", Ob(i));
        pool.Release("b", Ob(3));
        pool.ClearAll();
        // Sorting first leaves the order of destruction within ClearAll open; only the set of
        // objects matters.
        std::sort(f.destroyed.begin(), f.destroyed.end());
        EXPECT_EQ(f.destroyed, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(*pool.Get("a", 0), 100);

        f.destroyed.clear();
        pool.Release("c", Ob(4));
        pool.Dispose();
        EXPECT_EQ(f.destroyed, (std::vector<int>{4}));
        // The pool still accepts objects after Dispose. This one is destroyed when the pool goes
        // out of scope, and 4 is not destroyed a second time.
        pool.Release("d", Ob(5));
    }
    EXPECT_EQ(f.destroyed, (std::vector<int>{4, 5})) << "a pool that goes away disposes";
}

}  // namespace
