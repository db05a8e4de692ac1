/*
 * Checks a two-level dictionary: lookups and removals leave missing keys missing, while the first
 * key's indexer creates an inner dictionary.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Runtime/Collection/MultiKeyDictionary.h"

namespace {

TEST(MultiKeyDictionaryTest, LooksUpWithoutAddingAndDropsEmptiedInnerDictionaries) {
    MultiKeyDictionary<std::string, std::string, int> d;
    int val = -1;
    EXPECT_FALSE(d.TryGetValue("url", "path", val));
    // A miss resets the out value from -1 to 0.
    EXPECT_EQ(val, 0);
    EXPECT_FALSE(d.ContainsKey("url", "path"));
    EXPECT_TRUE(d.empty());

    // The first key's indexer adds an inner dictionary, even when only read.
    EXPECT_TRUE(d["other"].empty());
    EXPECT_EQ(d.size(), 1u);

    d["url"]["a"] = 1;
    d["url"]["b"] = 2;
    EXPECT_TRUE(d.TryGetValue("url", "b", val));
    EXPECT_EQ(val, 2);
    EXPECT_FALSE(d.Remove("url", "c"));
    EXPECT_FALSE(d.Remove("none", "a"));
    // Still "other" and "url": the failed removal under "none" added no entry.
    EXPECT_EQ(d.size(), 2u);

    EXPECT_TRUE(d.Remove("url", "a"));
    EXPECT_TRUE(d.count("url"));
    EXPECT_TRUE(d.Remove("url", "b"));
    EXPECT_FALSE(d.count("url"));
    EXPECT_EQ(d.size(), 1u);  // the never-filled inner dictionary stays
}

}  // namespace
