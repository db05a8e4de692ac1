/*
 * Checks how display key tables are loaded, merged by type and searched, with lists and tables
 * packed into two bundles. The main list is read first; a group whose bundle is not there yet
 * waits until its streaming group reports completion, and its entries are then merged into the
 * same tables. A failed lookup gives an empty string and a log line, so many checks read the log
 * as well as the result.
 */
#include <gtest/gtest.h>

#include "common/Runtime/Debug/D.h"
#include "resources/Runtime/DisplayKey/DisplayKeyExtension.h"
#include "resources/Runtime/Streaming/StreamingManager.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Displaykey::DisplayKeyExtension;

// The main group's list and tables in the packaged bundle "dk"; group G's list beside it, in the
// bundle "dkg" of the streaming group "S", not on the device at first.
class DisplayKeyTest : public Testing::HandleFixture {
protected:
    // The files must be written before they are packed, and the bundles packed before the manifest
    // refers to them. The settings file is in neither bundle, as it has to be found before the
    // paths inside it are known.
    void SetUp() override {
        HandleFixture::SetUp();
        Qor::D::SetEnable(true);
        WriteContent("Resources/DisplayKeySettings.json", R"({"asset": "Displaykey.DisplayKeySettings", "fields":
            {"manifestPath": "DK/list.json", "typeNamePath": "DK/types.json", "groups": ["G"]}})");
        // Types are numbered from 1 in this order: Hero is 1 and Item is 2. Number 0 is left for
        // types that are not listed.
        WriteContent("DK/types.json",
                     R"({"asset": "Displaykey.DKTypeDef", "fields": {"typeNames": ["Hero", "Item"]}})");
        // The last path has no file, bundle or manifest entry, so loading the list has to get past
        // a missing table.
        WriteContent("DK/list.json", R"({"asset": "Displaykey.DKPathAssetList", "fields":
            {"paths": ["DK/hero.json", "DK/bad.json", "DK/odd.json", "DK/gone.json"]}})");
        WriteContent("DK/hero.json", Table("Hero", {{1, "hero/one"}, {2, "hero/two"}}));
        // An empty type is an error and its table is dropped, unlike the unknown but named type
        // below, which is kept under 0.
        WriteContent("DK/bad.json", Table("", {{5, "bad/five"}}));
        WriteContent("DK/odd.json", Table("Weird", {{7, "odd/seven"}, {2, "odd/two"}}));
        WriteContent("DK/G/list.json",
                     R"({"asset": "Displaykey.DKPathAssetList", "fields": {"paths": ["DK/G/hero.json"]}})");
        // Key 2 is also in the main Hero table and key 3 is new, which lets the test tell
        // replacing from adding.
        WriteContent("DK/G/hero.json", Table("Hero", {{2, "hero/two-g"}, {3, "hero/three"}}));
        PackBundles(
            "bundle dk\nDK/types.json\nDK/list.json\nDK/hero.json\nDK/bad.json\nDK/odd.json\nbundle dkg\nDK/G\n");
        UseManifest({{"dk"}, {"dkg", "", false}},
                    {{"DK/types.json", "dk"},
                     {"DK/list.json", "dk"},
                     {"DK/hero.json", "dk"},
                     {"DK/bad.json", "dk"},
                     {"DK/odd.json", "dk"},
                     {"DK/G/list.json", "dkg"},
                     {"DK/G/hero.json", "dkg"}},
                    [](BundleDatas& datas) { (*datas.Datas.Find("dkg"))->groups = "S"; });
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        HandleFixture::TearDown();
    }
    // Builds a table asset whose keys and values are parallel lists. The entries {1, "a"} and {2,
    // "b"} give the keys 1, 2 and two value objects that repeat the key beside its path. Nothing
    // is escaped, so types and paths must not contain quotes or backslashes.
    static std::string Table(const std::string& type, const std::vector<std::pair<int, std::string>>& entries) {
        std::string keys, values;
        for (const auto& [key, path] : entries) {
            keys += (keys.empty() ? "" : ", ") + std::to_string(key);
            // The first piece is made a std::string because two plain literals cannot be joined
            // with +.
            values += std::string(values.empty() ? "" : ", ") + R"({"key": )" + std::to_string(key) +
                      R"(, "objPath": ")" + path + R"("})";
        }
        return R"({"asset": "Displaykey.DisplayKeyPathAsset", "fields": {"type": ")" + type +
               R"(", "paths": {"keys": [)" + keys + "], \"values\": [" + values + "]}}}";
    }
};

TEST_F(DisplayKeyTest, TablesMergeByTypeAndAWaitingGroupLoadsWhenItsStreamingGroupCompletes) {
    // No load is asked for before this call, yet the tables and log lines checked below are there
    // once it returns.
    const auto& tables = DisplayKeyExtension::DisplayKeyAsset();
    EXPECT_EQ(tables.size(), 2u) << "Hero, and the unknown type under 0";
    EXPECT_TRUE(logs().Contains("DK/bad.json  类型错误，无法解析"));
    EXPECT_TRUE(logs().Contains("Add dynamic displayKey: DK/G/list.json"));
    EXPECT_EQ(DisplayKeyExtension::SearchPathByType(2, 1), "hero/two");
    EXPECT_EQ(DisplayKeyExtension::SearchPathByType(7, 0), "odd/seven");
    // Key 2 is in both the Hero table and the unknown one, so a search over all types depends on
    // the order in which they were added.
    EXPECT_EQ(DisplayKeyExtension::SearchPathInAll(2), "hero/two") << "the type added first";

    struct Miss {
        int key, type;
        const char* line;
    };
    // Three different misses: key 9 is not in an existing table, type 2 has a name but no table,
    // and type 5 has neither, so its number stands in the message instead of a name.
    for (const Miss& m : {Miss{9, 1, "dk:9 在类型Hero的dk表中找不到"}, Miss{1, 2, "dk:1 没有找到类型Item的dk表"},
                          Miss{1, 5, "dk:1 没有找到类型5的dk表"}}) {
        EXPECT_EQ(DisplayKeyExtension::SearchPathByType(m.key, m.type), "");
        EXPECT_TRUE(logs().Contains(m.line)) << m.line;
    }
    EXPECT_EQ(DisplayKeyExtension::SearchPathInAll(99), "");
    EXPECT_TRUE(logs().Contains("dk:99 在所有的dk表中找不到"));
    std::string name;
    EXPECT_FALSE(DisplayKeyExtension::GetDKTypeName(0, name));
    // One past the two listed names. A failed call leaves the output string empty.
    EXPECT_FALSE(DisplayKeyExtension::GetDKTypeName(3, name));
    EXPECT_EQ(name, "");

    // Another group's completion changes nothing; S's loads G's list, the later entries winning.
    StreamingManager::OnGroupRetrieveCompleted().Raise("Other");
    EXPECT_EQ(DisplayKeyExtension::SearchPathByType(3, 1), "");
    (*BundleManager::Manifest()->Datas().Find("dkg"))->bundleInPack = true;
    // The bundle is flagged as present just before this event; without that, the group's list
    // could not be loaded from it.
    StreamingManager::OnGroupRetrieveCompleted().Raise("S");
    // The merge goes key by key: 2 is replaced, 3 is added and 1 keeps its path from the main
    // list. The number of tables stays at two because the entries join the existing Hero table.
    EXPECT_EQ(DisplayKeyExtension::SearchPathByType(2, 1), "hero/two-g");
    EXPECT_EQ(DisplayKeyExtension::SearchPathByType(3, 1), "hero/three");
    EXPECT_EQ(DisplayKeyExtension::SearchPathByType(1, 1), "hero/one");
    EXPECT_EQ(DisplayKeyExtension::DisplayKeyAsset().size(), 2u);
    StreamingManager::OnGroupRetrieveCompleted().Raise("S");
    // A count of exactly two also shows that the completion of "Other" started no load.
    EXPECT_EQ(logs().Count("Load dynamic displayKey: DK/G/list.json, StreamingGroup = S"), 2) << "on every completion";

    DisplayKeyExtension::LoadDisplayKeyPathAsset("DK/none.json");
    EXPECT_TRUE(logs().Contains("DisplayKey列表文件加载失败: DK/none.json"));
}

TEST_F(DisplayKeyTest, GroupPathsSitInASubFolderNamedForTheGroup) {
    EXPECT_EQ(DisplayKeyExtension::GetManifestPath("Main"), "DK/list.json");
    // The group's name goes in as a folder before the file name: "DK/list.json" becomes
    // "DK/G/list.json", while "Main" gives the path unchanged.
    EXPECT_EQ(DisplayKeyExtension::GetManifestPath("G"), "DK/G/list.json");
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((Displaykey::DisplayKeyPath{4, "a/b"}.ToString()), "DisplayPath[key:4, obj:a/b]");
}

}  // namespace
