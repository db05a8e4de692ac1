/*
 * Checks a set of unique strings that can also be addressed by index, comparing its order with its
 * item-to-index lookup after removals, replacements, sorting and refused calls. Most tests build a
 * set with Of, change it, read the order back through Items and cross-check it with ExpectMapped.
 * The last two change the set from inside a range-for and expect std::logic_error when the change
 * took effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Runtime/Utils/IndexedSet.h"

namespace {

using Set = Qor::Utility::IndexedSet<std::string>;

// Add throws on an item already present, so the items passed in must be distinct.
Set Of(const std::vector<std::string>& items) {
    Set s;
    for (const auto& i : items) s.Add(i);
    return s;
}

std::vector<std::string> Items(const Set& s) {
    return {s.begin(), s.end()};
}

// Every item sits where the map says.
void ExpectMapped(const Set& s) {
    // Visits only the items still present. A leftover map entry for a removed item would go
    // unnoticed here, which is why the tests ask Contains about it separately.
    for (int i = 0; i < s.Count(); ++i) EXPECT_EQ(s.IndexOf(s[i]), i) << s[i];
}

TEST(IndexedSetTest, RemovalMovesTheLastItemAndKeepsTheMapRight) {
    struct Case {
        std::string removed;
        std::vector<std::string> after;
    };
    // The last item fills the hole: removing B at index 1 puts D there and gives A, D, C. Removing
    // D, the last item itself, moves nothing.
    const std::vector<Case> cases = {
        {"B", {"A", "D", "C"}},
        {"D", {"A", "B", "C"}},
        {"A", {"D", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        Set s = Of({"A", "B", "C", "D"});
        EXPECT_TRUE(s.Remove(c.removed));
        EXPECT_EQ(Items(s), c.after);
        EXPECT_FALSE(s.Contains(c.removed));
        EXPECT_EQ(s.IndexOf(c.removed), -1);
        ExpectMapped(s);
        EXPECT_FALSE(s.Remove(c.removed));
    }
}

TEST(IndexedSetTest, RemoveAllTestsTheMovedItemToo) {
    Set s = Of({"A", "B", "C", "D"});
    // Removing B at index 1 brings D into that slot, so index 1 has to be tested again; stepping
    // past it would leave D in the set.
    s.RemoveAll([](const std::string& i) { return i == "B" || i == "D"; });
    EXPECT_EQ(Items(s), (std::vector<std::string>{"A", "C"}));
    ExpectMapped(s);

    std::vector<std::string> tested;
    Set all = Of({"A", "B", "C", "D"});
    all.RemoveAll([&](const std::string& i) {
        tested.push_back(i);
        return true;
    });
    EXPECT_EQ(all.Count(), 0);
    // A goes and D takes slot 0, then C, then B, so each item is tested exactly once, in the order
    // the moves bring it forward.
    EXPECT_EQ(tested, (std::vector<std::string>{"A", "D", "C", "B"}));
}

TEST(IndexedSetTest, RefusedChangesLeaveTheSetAsItWas) {
    Set s = Of({"A", "B", "C"});
    EXPECT_FALSE(s.AddUnique("B"));
    EXPECT_TRUE(s.AddUnique("D"));
    EXPECT_THROW(s.Add("A"), std::invalid_argument);
    EXPECT_THROW(s.Set(0, "C"), std::invalid_argument);
    // AddUnique has grown the set to four items, so 4 is the first index past the end.
    EXPECT_THROW(s.RemoveAt(4), std::out_of_range);
    EXPECT_THROW(s[-1], std::out_of_range);
    try {
        s.Insert(0, "X");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }
    EXPECT_EQ(Items(s), (std::vector<std::string>{"A", "B", "C", "D"}));
    ExpectMapped(s);
}

TEST(IndexedSetTest, SetAndSortRenumber) {
    Set s = Of({"A", "B", "C"});
    s.Set(1, "X");
    EXPECT_EQ(Items(s), (std::vector<std::string>{"A", "X", "C"}));
    EXPECT_EQ(s.IndexOf("X"), 1);
    EXPECT_FALSE(s.Contains("B"));
    // An item may be set again at its own index; only one held at another index is refused, as
    // with Set(0, "C") above.
    s.Set(1, "X");  // the item already there
    EXPECT_EQ(s.IndexOf("X"), 1);

    // The comparer gives a signed three-way result, and the swapped operands make the order
    // descending. The walk test further down passes a bool predicate, so Sort has to accept both
    // forms.
    s.Sort([](const std::string& a, const std::string& b) { return b.compare(a); });
    EXPECT_EQ(Items(s), (std::vector<std::string>{"X", "C", "A"}));
    ExpectMapped(s);

    // Three items copied from offset 1 need four slots; slot 0 is not written to.
    std::string copy[4];
    s.CopyTo(copy, 1);
    EXPECT_EQ(copy[1] + copy[2] + copy[3], "XCA");
}

TEST(IndexedSetTest, ChangeDuringEnumerationFails) {
    Set s = Of({"A", "B", "C"});
    EXPECT_THROW(
        {
            for (const std::string& item : s)
                if (item == "A") s.Remove("C");
        },
        std::logic_error);
    // With a single item the change falls on the last step, so moving on from it must throw and
    // not end the loop quietly.
    Set t = Of({"A"});
    EXPECT_THROW(
        {
            for (const std::string& item : t) t.AddUnique(item + "!");
        },
        std::logic_error);
}

// Each change made fails the walk; a change refused leaves it going.
TEST(IndexedSetTest, WalkFailsOnEveryChangeMadeAndNoChangeRefused) {
    struct Case {
        const char* name;
        std::function<void(Set&)> change;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"Set", [](Set& s) { s.Set(2, "X"); }, true},
        {"Sort", [](Set& s) { s.Sort(std::greater<std::string>()); }, true},
        {"Clear", [](Set& s) { s.Clear(); }, true},
        {"AddUnique of a present item", [](Set& s) { s.AddUnique("B"); }, false},
        {"Remove of an absent item", [](Set& s) { s.Remove("Z"); }, false},
        {"Set of an item present elsewhere", [](Set& s) { EXPECT_THROW(s.Set(0, "B"), std::invalid_argument); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set s = Of({"A", "B", "C"});
        const auto walk = [&] {
            for (const std::string& item : s)
                if (item == "A") c.change(s);
        };
        if (c.fails)
            EXPECT_THROW(walk(), std::logic_error);
        else
            EXPECT_NO_THROW(walk());
    }
}

}  // namespace
