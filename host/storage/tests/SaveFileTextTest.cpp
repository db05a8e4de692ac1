#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/storage/SaveFileText.h"

namespace {

using Host::SaveFileText;
using Host::SaveJson;

// One entry as the store writes it.
SaveJson Entry(const char* type, SaveJson value) {
    return SaveJson{{"type", type}, {"value", std::move(value)}};
}

// Values of every kind a save file holds, with the ones whose text is hardest to get right.
std::vector<std::pair<std::string, SaveJson>> Kinds() {
    return {
        {"int", Entry("int", -7)},
        {"int64", Entry("long", std::numeric_limits<std::int64_t>::min())},
        {"uint64", Entry("ulong", std::numeric_limits<std::uint64_t>::max())},
        {"zero", Entry("int", 0)},
        {"float", Entry("float", static_cast<double>(0.1f))},  // needs 17 digits as a double
        {"third", Entry("double", 1.0 / 3.0)},
        {"whole", Entry("double", 100.0)},
        {"negZero", Entry("double", -0.0)},
        {"tiny", Entry("double", 5e-324)},
        {"huge", Entry("double", 1.7976931348623157e308)},
        {"small", Entry("float", static_cast<double>(1e-7f))},
        {"nan", Entry("float", "NaN")},
        {"bool", Entry("bool", true)},
        {"null", Entry("null", nullptr)},
        {"text", Entry("string", "\xE4\xBD\xA0 \"q\" \\ \n\t\r\b\f \x01\x1F /")},
        {"badUtf8", Entry("string", std::string("a\xFF\xC3"
                                                "b\xE4\xBD"))},
        {"empty", Entry("string", "")},
        {"ids", Entry("List<int>", SaveJson::array({3, 1, 2}))},
        {"noIds", Entry("List<int>", SaveJson::array())},
        {"v3", Entry("Vector3", SaveJson{{"x", 1e-7}, {"y", 2.0}, {"z", 3e7}})},
        {"path",
         Entry("List<List<Vector3>>", SaveJson::array({SaveJson::array({SaveJson{{"x", 1.5}}}), SaveJson::array()}))},
        {"hero", Entry("Hero", SaveJson{{"name", "\xE9\x9B\x85"},
                                        {"hp", 42},
                                        {"items", SaveJson::array({1, 2})},
                                        {"bag", SaveJson::object()}})},
        {"key \"quoted\"\n\xE6\x9C\xA8", Entry("int", 1)},
        {"", Entry("int", 2)},
    };
}

SaveJson RootOf(const std::vector<std::pair<std::string, SaveJson>>& entries) {
    SaveJson root{{"version", 1}, {"entries", SaveJson::object()}};
    for (const auto& [key, entry] : entries) root["entries"][key] = entry;
    return root;
}

TEST(SaveFileTextTest, TheTextIsTheWholeDumpWhateverChanged) {
    SaveJson root = RootOf(Kinds());
    SaveFileText text;
    ASSERT_EQ(text.Text(root), SaveFileText::Dump(root));

    // Every kind set over every other one, each change written before the next.
    const auto kinds = Kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string& key = kinds[i].first;
        root["entries"][key] = kinds[(i + 1) % kinds.size()].second;
        text.Changed(key);
        ASSERT_EQ(text.Text(root), SaveFileText::Dump(root)) << "after setting \"" << key << "\"";
    }

    // New keys before, among and after the others; erased keys; one key changed twice; several
    // changes written at once, as a batch writes them.
    const std::vector<std::string> added = {"!first", "k", "\xEF\xBF\xBDlast"};
    for (const auto& key : added) {
        root["entries"][key] = Entry("int", static_cast<int>(key.size()));
        text.Changed(key);
    }
    root["entries"].erase("int");
    text.Changed("int");
    root["entries"]["third"] = Entry("double", 2.0 / 3.0);
    text.Changed("third");
    root["entries"]["third"] = Entry("double", 0.3);
    text.Changed("third");
    text.Changed("absent");  // reported but never set
    EXPECT_EQ(text.Text(root), SaveFileText::Dump(root));

    // Every entry erased, then one set again.
    std::vector<std::string> keys;
    for (const auto& item : root["entries"].items()) keys.push_back(item.key());
    for (const auto& key : keys) {
        root["entries"].erase(key);
        text.Changed(key);
    }
    EXPECT_EQ(text.Text(root), "{\"entries\":{},\"version\":1}");
    root["entries"]["WoodNum_i"] = Entry("int", 5);
    text.Changed("WoodNum_i");
    EXPECT_EQ(text.Text(root), "{\"entries\":{\"WoodNum_i\":{\"type\":\"int\",\"value\":5}},\"version\":1}");
}

// Members of the root other than the entries (a file another writer made) are kept as they are.
TEST(SaveFileTextTest, OtherMembersOfTheRootAreWrittenAsTheyStand) {
    SaveJson root = RootOf({{"a", Entry("int", 1)}});
    root["zzz"] = SaveJson{{"note", "\xFF"}};
    root["aaa"] = 0.25;
    SaveFileText text;
    EXPECT_EQ(text.Text(root), SaveFileText::Dump(root));
    root["entries"]["b"] = Entry("int", 2);
    text.Changed("b");
    EXPECT_EQ(text.Text(root), SaveFileText::Dump(root));
}

}  // namespace
