/*
 * Checks how a sorted dictionary is stored as two parallel lists and rebuilt from them. Writing
 * lays the entries out in ascending key order; reading fills the lists, then pairs them by
 * position into entries.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/Runtime/Collection/SerializabledSortedDictionary.h"
#include "host/reflect/SerialContext.h"
#include "host/reflect/ValueCodec.h"

namespace {

// A table stored the way asset data stores it.
class PathTable : public Qor::SerializabledSortedDictionary<int, std::string> {};
// Registered during static initialisation, so the type look-ups in the tests find it.
const Host::TypeRegistration kPathTable =
    Qor::SerializabledSortedDictionary<int, std::string>::Register<PathTable>("QorTest.PathTable");

std::vector<std::pair<int, std::string>> Entries(const PathTable& t) {
    return {t.begin(), t.end()};
}

TEST(SerializabledSortedDictionaryTest, StoresAscendingAndRebuildsToTheShorterList) {
    PathTable table;
    table.Add(5, "e");
    table.Add(1, "a");
    table.Add(3, "c");
    // The refused key keeps its first value, as the "c" in the stored form shows.
    EXPECT_THROW(table.Add(3, "x"), std::invalid_argument);

    Host::SerialContext ctx;
    const nlohmann::json stored = Host::WriteStoredFields(*Host::TypeRegistry::Of<PathTable>(), &table, ctx);
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"keys": [1, 3, 5], "values": ["a", "c", "e"]})"));

    PathTable read;
    Host::ReadStoredFields(*Host::TypeRegistry::Of<PathTable>(), &read,
                           nlohmann::json::parse(R"({"keys": [2, 7, 9], "values": ["a", "b"]})"), ctx);
    // Pairing stops at the shorter list: key 9 has no value and gets no entry.
    EXPECT_EQ(Entries(read), (std::vector<std::pair<int, std::string>>{{2, "a"}, {7, "b"}}));
    // The lists stay as they were read.
    EXPECT_EQ(read.keys, (std::vector<int>{2, 7, 9}));
    EXPECT_EQ(read.values, (std::vector<std::string>{"a", "b"}));
}

TEST(SerializabledSortedDictionaryTest, DuplicateStoredKeyStopsTheRebuild) {
    PathTable table;
    table.Add(100, "old");
    table.keys = {4, 2, 4, 8};
    table.values = {"a", "b", "c", "d"};
    // The rebuild drops 100, adds 4 and 2, then throws at the second 4. Entries added so far stay,
    // and 8 is never reached.
    EXPECT_THROW(table.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(Entries(table), (std::vector<std::pair<int, std::string>>{{2, "b"}, {4, "a"}}));
}

}  // namespace
