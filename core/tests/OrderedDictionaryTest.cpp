/*
 * Checks a dictionary that keeps its keys in an order of its own, with string keys and int values.
 * The tests start from a fresh A, B, C holding 1, 2, 3, change it, then compare the key list, the
 * lookups and the count. Together they fix which misuse throws and which quietly gives a default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Runtime/Utils/OrderedDictionary.h"

namespace {

using Dict = Qor::OrderedDictionary<std::string, int>;

Dict Abc() {
    Dict d;
    d.Add("A", 1);
    d.Add("B", 2);
    d.Add("C", 3);
    return d;
}

std::vector<int> ValuesOf(const Dict& d) {
    std::vector<int> out;
    for (int v : d.Values()) out.push_back(v);
    return out;
}

TEST(OrderedDictionaryTest, PutFirstAndPutLastSwap) {
    struct Case {
        bool first;
        std::string key;
        bool found;
        std::vector<std::string> order;
    };
    // Rotating C to the front would give C, A, B; the expected C, B, A shows that the key trades
    // places with the one at that end. An absent key returns false and leaves the order as it was.
    const std::vector<Case> cases = {
        {true, "C", true, {"C", "B", "A"}},
        {false, "A", true, {"C", "B", "A"}},
        {true, "A", true, {"A", "B", "C"}},
        {false, "Z", false, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first ? "PutFirst " : "PutLast ") + c.key);
        Dict d = Abc();
        EXPECT_EQ(c.first ? d.PutFirst(c.key) : d.PutLast(c.key), c.found);
        EXPECT_EQ(d.Keys(), c.order);
        // The values keep the order their keys entered in.
        EXPECT_EQ(ValuesOf(d), (std::vector<int>{1, 2, 3}));
    }
}

TEST(OrderedDictionaryTest, SettingAnAbsentKeyAppendsItToTheOrder) {
    Dict d = Abc();
    d.Set("B", 20);
    d.Set("D", 4);
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(d.Count(), 4);
    EXPECT_EQ(d.GetLastKey(), "D");
    EXPECT_EQ(d.GetLastValue(), 4);
    EXPECT_EQ(d.GetValueByIndex(1), 20);
    // Index 3 is D, because the Set above appended it behind A, B and C.
    d.RemoveByIndex(3);
    EXPECT_FALSE(d.Contains("D"));
    EXPECT_EQ(d.Count(), 3);
}

TEST(OrderedDictionaryTest, OutOfRangeAndEmptyReadsGiveDefaults) {
    Dict d = Abc();
    EXPECT_EQ(d.GetKeyByIndex(-1), "");
    EXPECT_EQ(d.GetKeyByIndex(3), "");
    EXPECT_EQ(d.GetValueByIndex(3), 0);
    d.RemoveByIndex(-1);
    d.RemoveByIndex(3);
    EXPECT_EQ(d.Count(), 3);
    // The subscript throws for an absent key, while reads by a bad index return the default.
    EXPECT_THROW(d["Z"], std::out_of_range);
    EXPECT_THROW(d.Add("A", 9), std::invalid_argument);
    EXPECT_EQ(d["A"], 1);
    EXPECT_EQ(d.Count(), 3);

    EXPECT_TRUE(d.Remove("B"));
    EXPECT_FALSE(d.Remove("B"));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"A", "C"}));
    // Starting at -1 shows that a failed lookup overwrites the output with 0.
    int v = -1;
    EXPECT_FALSE(d.TryGetValue("B", v));
    EXPECT_EQ(v, 0);

    d.Clear();
    EXPECT_EQ(d.GetFirstKey(), "");
    EXPECT_EQ(d.GetLastKey(), "");
    EXPECT_EQ(d.GetLastValue(), 0);

    // Only pointer keys can be missing.
    Qor::OrderedDictionary<const char*, int> byName;
    EXPECT_FALSE(byName.Contains(nullptr));
    EXPECT_THROW(byName.Add(nullptr, 1), std::invalid_argument);
    EXPECT_EQ(byName.Count(), 0);
}

}  // namespace
