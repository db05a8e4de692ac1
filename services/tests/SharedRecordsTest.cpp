// The shared records: the argument map's typed reads, the self-filling list, the account
// records of a lookup reply and the converters to and from the concurrent map.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "services/Runtime/Core/Args.h"
#include "services/Runtime/Core/DictionaryExtension.h"
#include "services/Runtime/Core/ListObject.h"
#include "services/Runtime/Auth/AccountInfo.h"

namespace {

using Json = nlohmann::json;
using Map = Vyn::DictObject::Map;

TEST(ArgsTest, AddValueStoresAbsentAsEmptyTextUnlessRefused) {
    Vyn::Args args;
    EXPECT_TRUE(args.AddValue("k", nullptr));
    EXPECT_EQ(args.at("k"), "");
    // The third argument decides about absent values: with false the call refuses and leaves no
    // key behind, where the default stores an empty text.
    EXPECT_FALSE(args.AddValue("n", nullptr, false));
    EXPECT_FALSE(args.contains("n"));
    // A missing key is refused whatever the value, as there is nothing to store it under.
    EXPECT_FALSE(args.AddValue(std::nullopt, "v"));
    // Adding under a held key replaces the value, here the empty text from above. The number is
    // stored as a number and becomes "7" when read as text.
    EXPECT_TRUE(args.AddValue("k", 7));
    EXPECT_EQ(args.GetString("k"), "7");
    EXPECT_EQ(args.GetString("missing", "d"), "d");
    EXPECT_EQ(args.GetString(std::nullopt, "d"), "d");
}

TEST(ArgsTest, GetBoolReadsOnlyTrueAndFalseWords) {
    const Vyn::Args args(Map{{"spaced", " true "}, {"upper", "FALSE"}, {"yes", "yes"}, {"flag", true}, {"null", nullptr}});
    EXPECT_TRUE(args.GetBool("spaced"));
    // Each default is the opposite of the word's meaning where that matters: with a default of
    // true, false can come only from reading "FALSE" without regard to case.
    EXPECT_FALSE(args.GetBool("upper", true));
    // "yes" is not a word the reader knows, so the two calls give back their two different
    // defaults.
    EXPECT_TRUE(args.GetBool("yes", true));
    EXPECT_FALSE(args.GetBool("yes", false));
    EXPECT_TRUE(args.GetBool("flag"));
    // A stored null counts like a missing key and yields the default.
    EXPECT_TRUE(args.GetBool("null", true));
    EXPECT_TRUE(args.GetBool("missing", true));
    EXPECT_TRUE(args.GetBool(std::nullopt, true));
}

TEST(ListObjectTest, ElementsThatAreNoObjectsReachTheParserAsNone) {
    const Map reply{{"items", Json::parse(R"([{"id":"a"}, 3, {"id":"b"}])")}, {"scalar", 4}};
    int absent = 0;
    // The parser is called for the 3 in the array as well, with a null pointer, and must check for
    // it before reading "id". An empty answer appends nothing, so three elements give the two
    // texts "a" and "b" and one absence.
    const auto parser = [&](const Map* element) -> std::optional<std::string> {
        if (!element) {
            ++absent;
            return std::nullopt;
        }
        return element->at("id").get<std::string>();
    };
    Vyn::ListObject<std::string> list(&reply, "items", parser);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(absent, 1);
    // No array, no key or no parser: nothing appended.
    list.Set(&reply, "scalar", parser).Set(&reply, std::nullopt, parser).Set(nullptr, "items", parser);
    // Set adds to what the list holds and never clears it, so four calls with nothing to read
    // leave the size at two.
    list.Set(&reply, "items", nullptr);
    EXPECT_EQ(list.size(), 2u);
    const std::vector<std::string> more{"c"};
    EXPECT_EQ(list.Set(&more).back(), "c");
    // A throwing parser stops the fill and keeps what it appended.
    Vyn::ListObject<std::string> partial;
    // The first object appends "x", then the 3 arrives as null and the parser throws. The
    // exception passes through Set to the caller, the third element is not reached, and the size
    // stays at one.
    EXPECT_THROW(partial.Set(&reply, "items",
                             [](const Map* element) -> std::optional<std::string> {
                                 if (!element) throw std::runtime_error("bad element");
                                 return "x";
                             }),
                 std::runtime_error);
    EXPECT_EQ(partial.size(), 1u);
}

TEST(AccountInfoTest, ReplyFillsChannelsByNameIgnoringCaseAndTheExtraTexts) {
    const auto reply = Json::parse(R"({
        "accounts": [{"user_type": "googleplusv3", "user_name": "p", "last_login": "1", "create_time": "2"},
                     {"user_name": "q"}, "bad"],
        "ext_info": {"idcard": "110", "idname": "N", "phone_num": "138", "region": "CN"}})")
                           .get<Map>();
    const Vyn::AccountInfo info = Vyn::AccountInfo::FromReply(reply);
    ASSERT_TRUE(info.Accounts);
    // The array has three elements, but the text "bad" is no object and makes no account.
    ASSERT_EQ(info.Accounts->size(), 2u);
    EXPECT_EQ((*info.Accounts)[0].UserType, Vyn::Login::Platform::GooglePlusV3);
    EXPECT_EQ((*info.Accounts)[0].UserTypeString, "googleplusv3");
    EXPECT_EQ((*info.Accounts)[0].CreateTime, "2");
    // An account without a user_type is kept with the channel Unknown, not dropped.
    EXPECT_EQ((*info.Accounts)[1].UserType, Vyn::Login::Platform::Unknown);
    EXPECT_EQ((*info.Accounts)[1].UserName, "q");
    EXPECT_EQ(info.IdCard, "110");
    EXPECT_EQ(info.PhoneNumber, "138");
    // A text the reply does not give stays absent, which a caller can tell from an empty one.
    EXPECT_EQ(info.Language, std::nullopt);
    // A new record has no list.
    EXPECT_FALSE(Vyn::AccountInfo{}.Accounts);
}

TEST(DictionaryExtensionTest, ConvertsBothWays) {
    const std::unordered_map<int, std::string> plain{{1, "a"}, {2, "b"}};
    auto concurrent = Vyn::DictionaryExtension::ToConcurrentDictionary(plain);
    EXPECT_EQ(concurrent.Count(), 2u);
    EXPECT_EQ(concurrent.TryGetValue(2), "b");
    // TryAdd does not overwrite: key 1 is held, so the call answers false, while AddOrUpdate below
    // adds the new key 3. With key 1 then removed, 2 and 3 are left to convert back.
    EXPECT_FALSE(concurrent.TryAdd(1, "z"));
    concurrent.AddOrUpdate(3, "c");
    EXPECT_TRUE(concurrent.TryRemove(1));
    EXPECT_EQ(Vyn::DictionaryExtension::ToDictionary(concurrent),
              (std::unordered_map<int, std::string>{{2, "b"}, {3, "c"}}));
}

}  // namespace
