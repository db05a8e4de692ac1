/*
 * Checks a list that can be changed at both ends and whose items are also reached by key. Keys are
 * unique while items may repeat, and the form with one type files each item under itself.
 * Additions, moves, pops and removals must keep the order and the key lookup in agreement. A
 * change that takes effect during a walk makes the walk throw std::logic_error, while a refused
 * one lets it go on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Runtime/Utils/LinkedHashList.h"

namespace {

using Items = std::vector<std::string>;

// A template, because the lists with one and with two type arguments are different types and both
// are compared this way.
template <typename List>
Items Order(const List& list) {
    return Items(list.begin(), list.end());
}

TEST(LinkedHashListTest, EmptyListAnswersDefaults) {
    Qor::LinkedHashList<std::string, int> list;
    // On an empty list the peeks, the pops and Remove give a default-constructed item, so the
    // result alone cannot be told from a stored empty string. Get throws for a key that is not
    // there.
    EXPECT_EQ(list.PeekFirst(), "");
    EXPECT_EQ(list.PeekLast(), "");
    EXPECT_EQ(list.PopFirst(), "");
    EXPECT_EQ(list.PopLast(), "");
    list.RemoveFirst();
    list.RemoveLast();
    EXPECT_EQ(list.Remove(1), "");
    EXPECT_FALSE(list.MoveToFirst(1));
    EXPECT_THROW(list.Get(1), std::out_of_range);
    // The removals that found nothing must not have pushed the count below zero.
    EXPECT_EQ(list.Count(), 0);
}

TEST(LinkedHashListTest, KeysReachItemsAtEitherEnd) {
    Qor::LinkedHashList<std::string, int> list;
    list.AddFirst("a", 1);
    list.AddFirst("b", 2);
    list.AddLast("c", 3);
    EXPECT_EQ(Order(list), (Items{"b", "a", "c"}));
    EXPECT_EQ(list.Get(1), "a");

    // Key 2 belongs to b, so b, a, c becomes a, c, b; moving key 3, which is c, to the front then
    // gives c, a, b.
    EXPECT_TRUE(list.MoveToLast(2));
    EXPECT_EQ(Order(list), (Items{"a", "c", "b"}));
    EXPECT_TRUE(list.MoveToFirst(3));
    EXPECT_EQ(Order(list), (Items{"c", "a", "b"}));
    EXPECT_FALSE(list.MoveToLast(9));
    EXPECT_EQ(Order(list), (Items{"c", "a", "b"}));

    EXPECT_EQ(list.PopLast(), "b");
    EXPECT_FALSE(list.ContainsKey(2));
    EXPECT_EQ(list.PopFirst(), "c");
    EXPECT_FALSE(list.ContainsKey(3));
    EXPECT_EQ(list.Remove(1), "a");
    EXPECT_EQ(list.Count(), 0);
    list.AddLast("again", 2);  // popped keys are free again
    EXPECT_EQ(list.PeekFirst(), "again");
}

TEST(LinkedHashListTest, OneItemUnderTwoKeysAndDuplicateKeys) {
    Qor::LinkedHashList<std::string, int> list;
    list.AddLast("x", 1);
    list.AddLast("x", 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.ContainsItem("x"));
    // A key in use is refused at either end, and the order checked below shows that the refused
    // item was not linked in before the throw.
    EXPECT_THROW(list.AddFirst("y", 1), std::invalid_argument);
    EXPECT_THROW(list.AddLast("y", 2), std::invalid_argument);
    EXPECT_EQ(Order(list), (Items{"x", "x"}));

    EXPECT_EQ(list.Remove(1), "x");
    // Key 2 still holds an equal item, so removing the entry of key 1 must not make the list
    // forget x altogether.
    EXPECT_TRUE(list.ContainsItem("x"));
    EXPECT_EQ(list.Get(2), "x");
    EXPECT_EQ(list.GetKeys(), (std::vector<int>{2}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.GetKeys().empty());
    EXPECT_FALSE(list.ContainsItem("x"));
}

TEST(LinkedHashListTest, OneTypeFormKeysEveryItemByItself) {
    Qor::LinkedHashList<std::string> list;
    // The second argument, the key in the form with two types, has no effect here: x is filed
    // under x, and y is not a key.
    list.AddFirst("x", "y");
    list.AddLast("z");
    EXPECT_TRUE(list.ContainsKey("x"));
    EXPECT_FALSE(list.ContainsKey("y"));
    EXPECT_THROW(list.AddLast("z"), std::invalid_argument);
    EXPECT_TRUE(list.MoveToFirst("z"));
    EXPECT_EQ(Order(list), (Items{"z", "x"}));
    EXPECT_EQ(list.Remove("x"), "x");
    EXPECT_EQ(Order(list), (Items{"z"}));
}

TEST(LinkedHashListTest, ChangingTheListDuringAWalkThrows) {
    using List = Qor::LinkedHashList<std::string>;
    // Makes the change while the walk stands on the first of two items, so the walk still has to
    // move on afterwards and can notice it.
    const auto walk = [](List& list, auto change) {
        list.AddLast("a");
        list.AddLast("b");
        for (const std::string& item : list)
            if (item == "a") change(list);
    };
    List removed, moved, cleared, read;
    // This removes the very item the walk stands on, so the walk has to notice the change and not
    // simply follow the removed entry onward.
    EXPECT_THROW(walk(removed, [](List& l) { l.Remove("a"); }), std::logic_error);
    // b is last already, and the move counts as a change all the same.
    EXPECT_THROW(walk(moved, [](List& l) { l.MoveToLast("b"); }), std::logic_error);
    EXPECT_THROW(walk(cleared, [](List& l) { l.Clear(); }), std::logic_error);
    EXPECT_NO_THROW(walk(read, [](List& l) { (void)l.PeekLast(); }));
}

// Each change made fails the walk; a change refused leaves it going.
TEST(LinkedHashListTest, WalkFailsOnEveryChangeMadeAndNoChangeRefused) {
    using List = Qor::LinkedHashList<std::string>;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(List&);
        bool fails;
    };
    // AddFirst puts its item behind the walk's position and PopLast removes the only item ahead of
    // it; both must still be noticed. The refused calls leave the order as it was and must not
    // count as changes.
    const std::vector<Case> cases = {
        {"AddFirst", [](List& l) { l.AddFirst("c"); }, true},
        {"AddLast", [](List& l) { l.AddLast("c"); }, true},
        {"PopLast", [](List& l) { l.PopLast(); }, true},
        {"AddLast of a present key", [](List& l) { EXPECT_THROW(l.AddLast("b"), std::invalid_argument); }, false},
        {"Remove of an absent key", [](List& l) { l.Remove("z"); }, false},
        {"MoveToFirst of an absent key", [](List& l) { l.MoveToFirst("z"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list;
        list.AddLast("a");
        list.AddLast("b");
        const auto walk = [&] {
            for (const std::string& item : list)
                if (item == "a") c.change(list);
        };
        if (c.fails)
            EXPECT_THROW(walk(), std::logic_error);
        else
            EXPECT_NO_THROW(walk());
    }
}

TEST(LinkedHashListTest, TaggedLogDoesNotChangePops) {
    // With the log on, a pop must still return the item it takes out. The switch is not tied to
    // this list, so it is set back to off at the end.
    Qor::D::SetEnable(true);
    Qor::LinkedHashList<std::string, int> list;
    list.AddLast("a", 1);
    list.AddLast("b", 2);
    EXPECT_EQ(list.PopFirst(), "a");
    EXPECT_EQ(list.PopLast(), "b");
    Qor::D::SetEnable(false);
}

}  // namespace
