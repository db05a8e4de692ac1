#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Utils/ListPool.h"
#include "common/Runtime/Utils/Pool.h"
#include "common/testing/CachePoolRecorder.h"
#include "core/Runtime/Utils/CachePool.h"
#include "core/Runtime/Utils/PooledListProxy.h"

namespace {

using Fixture = Qor::Testing::CachePoolRecorder<Qor::CachePool<std::shared_ptr<int>, int>>;
using Qor::Testing::Ob;

TEST(CoreCachePoolTest, TakesNewestFirstAndCreatesWhenEmpty) {
    Fixture f;
    auto pool = f.Make(100, 2);
    EXPECT_EQ(*pool.Get("a", 0), 100);
    pool.Release("a", Ob(1));
    pool.Release("a", Ob(2));
    pool.Release("a", Ob(3));  // full
    EXPECT_EQ(f.destroyed, (std::vector<int>{3}));
    EXPECT_EQ(*pool.Get("a", 0), 2);
    EXPECT_EQ(*pool.Get("a", 0), 1);
    EXPECT_EQ(*pool.Get("a", 0), 101);

    Qor::CachePool<std::shared_ptr<int>, int> bare(2, 1);
    EXPECT_EQ(bare.Get("a", 0), nullptr);
}

TEST(CoreCachePoolTest, DropsTheLeastRecentlyUsedName) {
    struct Case {
        const char* name;
        int types;
        int elements;
        std::vector<std::string> steps;  // "r:a" releases under a, "g:a" takes from a
        std::vector<int> destroyed;
    };
    const Case cases[] = {
        {"a then b then c drops a", 2, 1, {"r:a", "r:b", "r:c"}, {0}},
        {"a take that leaves objects refreshes", 2, 2, {"r:a", "r:a", "r:b", "g:a", "r:c"}, {2}},
        {"a refill refreshes", 2, 2, {"r:a", "r:b", "r:a", "r:c"}, {1}},
        {"no names acts as one", 0, 1, {"r:a", "r:b", "r:c"}, {0, 1}},
        // An emptied name is forgotten: it neither counts towards the limit nor escapes a drop
        // once it is filled again.
        {"emptied names give up their place", 2, 1, {"r:a", "g:a", "r:b", "r:c"}, {}},
        {"a refilled name can be dropped", 2, 1, {"r:a", "g:a", "r:a", "r:b", "r:c"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto pool = f.Make(c.types, c.elements);
        f.Run(pool, c.steps);
        EXPECT_EQ(f.destroyed, c.destroyed);
    }
}

TEST(CoreCachePoolTest, StaysBoundedUnderChurnOfNames) {
    Fixture f;
    auto pool = f.Make(3, 1);
    // Each name is filled and emptied once, then a fresh name comes: at most 3 names may hold
    // objects, so every object beyond the last three released must have been destroyed.
    for (int i = 0; i < 50; ++i) {
        const std::string name = "n" + std::to_string(i);
        pool.Release(name, Ob(i));
        if (i % 2 == 0) pool.Get(name, 0);
        pool.Release(name, Ob(1000 + i));
    }
    int cached = 0;
    for (int i = 0; i < 50; ++i) {
        while (true) {
            const auto ob = pool.Get("n" + std::to_string(i), 0);
            if (*ob >= 100 && *ob < 1000) break;  // created: nothing cached
            ++cached;
        }
    }
    EXPECT_LE(cached, 3);
}

TEST(CoreCachePoolTest, RefusalAndClearAll) {
    Fixture f;
    {
        auto pool = f.Make(2, 2, [](const std::shared_ptr<int>& ob) { return *ob >= 0; });
        pool.Release("a", Ob(1));
        pool.Release("b", Ob(2));
        pool.Release("a", Ob(-1));
        EXPECT_EQ(f.destroyed, (std::vector<int>{-1}));
        pool.Release("b", Ob(3));
        pool.ClearAll();
        std::sort(f.destroyed.begin(), f.destroyed.end());
        EXPECT_EQ(f.destroyed, (std::vector<int>{-1, 1, 2, 3}));
        f.destroyed.clear();
        pool.Release("c", Ob(4));
        pool.Release("d", Ob(5));
        pool.Release("e", Ob(6));  // the limit still holds after ClearAll
        EXPECT_EQ(f.destroyed, (std::vector<int>{4}));
        pool.Dispose();
        std::sort(f.destroyed.begin(), f.destroyed.end());
        EXPECT_EQ(f.destroyed, (std::vector<int>{4, 5, 6}));
    }
    EXPECT_EQ(f.destroyed.size(), 3u) << "nothing is destroyed twice";
}

struct Particle {
    int id = 0;
};

TEST(PooledListProxyTest, DisposeGivesElementsThenListBack) {
    auto proxy = Qor::PooledListProxy<Particle>::Create();
    Particle* a = proxy.Add();
    Particle* b = proxy.Add();
    Particle* c = proxy.Insert(0);
    a->id = 1;
    b->id = 2;
    c->id = 3;
    EXPECT_EQ(proxy.Count(), 3);
    proxy.Sort([](const Particle* x, const Particle* y) { return x->id - y->id; });
    EXPECT_EQ((std::vector<Particle*>(proxy.begin(), proxy.end())), (std::vector<Particle*>{a, b, c}));
    proxy.RemoveAt(1);  // b stays the caller's
    EXPECT_THROW(proxy.Insert(3), Qor::ArgumentOutOfRangeException);
    EXPECT_THROW(proxy.RemoveAt(2), Qor::ArgumentOutOfRangeException);
    const auto* list = &proxy.list();
    proxy.Dispose();

    // Given back in list order, so the last element comes out first, in the state it went in.
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(Qor::Utility::Pool<Particle>::Get(), c);
    EXPECT_EQ(Qor::Utility::Pool<Particle>::Get(), a);
    EXPECT_EQ(a->id, 1);
    EXPECT_NE(Qor::Utility::Pool<Particle>::Get(), b);
    EXPECT_EQ(Qor::Utility::ListPool<Particle*>::Get(), list);
}

TEST(PooledListProxyTest, AddTakesTheNewestFreeElement) {
    struct Bead {
        int n = 0;
    };
    Bead* kept = Qor::Utility::Pool<Bead>::Get();
    kept->n = 5;
    Qor::Utility::Pool<Bead>::Release(kept);
    auto proxy = Qor::PooledListProxy<Bead>::Create();
    EXPECT_EQ(proxy.Add(), kept);
    EXPECT_EQ(kept->n, 5);
    proxy.Dispose();

    auto empty = Qor::PooledListProxy<Bead>::Create();
    empty.Dispose();
    EXPECT_EQ(Qor::Utility::Pool<Bead>::Get(), kept) << "an empty proxy gives back only its list";
}

}  // namespace
