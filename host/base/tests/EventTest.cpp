#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/base/CallbackList.h"
#include "host/base/Event.h"

namespace {

TEST(EventTest, RemovalAndAdditionDuringRaise) {
    Host::Event<int> e;
    std::vector<std::string> calls;
    Host::ListenerId b = 0;
    Host::ListenerId added = 0;
    e.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Remove(b);  // removed during the raise: not called afterwards
        if (!added) added = e.Add([&](int w) { calls.push_back("c" + std::to_string(w)); });
    });
    b = e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));  // c joined during the raise: not called in it
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

TEST(EventTest, ManyHandlersRunInOrderAndNestedRaisesKeepTheirOwnSnapshot) {
    // Few handlers and more than a raise keeps on the stack, each with a raise nested in the first.
    for (int count : {3, 20}) {
        Host::Event<int> e;
        std::vector<int> calls;
        Host::ListenerId last = 0;
        e.Add([&](int depth) {
            calls.push_back(depth * 100);
            if (depth == 0) {
                e.Remove(last);
                e.Raise(1);
            }
        });
        for (int i = 1; i < count; ++i) {
            const Host::ListenerId id = e.Add([&calls, i](int depth) { calls.push_back(depth * 100 + i); });
            if (i == count - 1) last = id;
        }
        e.Raise(0);
        std::vector<int> expected{0, 100};
        for (int i = 1; i < count - 1; ++i) expected.push_back(100 + i);
        for (int i = 1; i < count - 1; ++i) expected.push_back(i);
        EXPECT_EQ(calls, expected) << count;
    }
}

TEST(EventTest, OwnerKeysRemoveTheirHandlersOnly) {
    Host::Event<> e;
    int owner1 = 0, owner2 = 0;
    int n1 = 0, n2 = 0;
    e.Add(&owner1, [&] { ++n1; });
    e.Add(&owner1, [&] { ++n1; });
    e.Add(&owner2, [&] { ++n2; });
    EXPECT_EQ(e.RemoveAll(&owner1), 2);
    EXPECT_FALSE(e.Contains(&owner1));
    e.Raise();
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 1);
    EXPECT_FALSE(e.Remove(12345));
}

TEST(EventTest, AWatchedOwnerThatHasGoneIsSkippedAndDropped) {
    struct Owner {
        Host::WeakGuard Lifeline() const { return lifetime.Guard(); }
        Host::Lifetime lifetime;
    };
    Host::Event<> e;
    Owner watched, removed;
    int key = 0;
    std::vector<std::string> calls;
    e.Add(&watched, [&] { calls.push_back("watched"); });
    e.Add(&removed, [&] { calls.push_back("removed"); });
    e.Add(&key, [&] { calls.push_back("key"); });
    EXPECT_EQ(e.RemoveAll(&removed), 1);  // a watched owner is still a key
    e.Raise();
    watched.lifetime.End();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"watched", "key", "key"}));
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_FALSE(e.Contains(&watched));
}

TEST(EventTest, ABoundCallbackDoesNothingOnceItsReceiverHasGone) {
    struct Receiver {
        Host::WeakGuard Lifeline() const { return lifetime.Guard(); }
        Host::Lifetime lifetime;
        int calls = 0;
    };
    auto receiver = std::make_unique<Receiver>();
    Receiver* r = receiver.get();
    std::function<int(int)> answer = Host::Bind(r, [r](int v) { return ++r->calls + v; });
    std::function<void()> unwatched = Host::Bind(Host::WeakGuard{}, [] {});
    EXPECT_EQ(answer(10), 11);
    receiver.reset();  // a call into the freed receiver fails the run under AddressSanitizer
    EXPECT_EQ(answer(10), 0);
    unwatched();  // a guard that watches nothing never expires
}

TEST(EventTest, ConcurrentAddRemoveAndRaise) {
    Host::Event<int> e;
    std::atomic<int> sum{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) e.Raise(1);
    });
    for (int i = 0; i < 2000; ++i) {
        auto id = e.Add([&](int v) { sum += v; });
        e.Remove(id);
    }
    stop = true;
    raiser.join();
    EXPECT_EQ(e.Count(), 0u);
}

}  // namespace

namespace {

// A filtered run of a long list: the passing entries are called in list order, whether they are
// few (taken on the stack) or many, and removal during the run still holds.
TEST(CallbackListTest, FilteredRunsOfALongListCallThePassingEntriesInOrder) {
    Host::CallbackList<std::function<void()>, int> list;
    std::vector<int> calls;
    std::vector<Host::ListenerId> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(list.Add([&calls, i] { calls.push_back(i); }, i % 5));
    struct Case {
        int phase;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{3, {3, 8, 13, 18}}, Case{0, {0, 5, 10, 15}}}) {
        calls.clear();
        list.Run([&](int tag) { return tag == c.phase; }, [](const std::function<void()>& fn) { fn(); });
        EXPECT_EQ(calls, c.expected) << c.phase;
    }
    calls.clear();
    list.Run([](int tag) { return tag != 1; }, [&](const std::function<void()>& fn) {
        fn();
        if (calls.size() == 1) list.Remove(ids[3]);
    });
    EXPECT_EQ(calls, (std::vector<int>{0, 2, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19}));
}

}  // namespace
