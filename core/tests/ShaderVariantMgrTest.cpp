/*
 * Checks which shader variant collections get warmed for a group at the current render quality,
 * and when a group counts as done. SetUp packs four collections into a bundle, writes a config
 * that sorts them into groups by quality, and selects medium quality. The tests then call WarmUp
 * and read the counter each collection keeps, next to the manager's own marks. Both the marks and
 * the loaded config outlive a single call, so replacing the config also means unloading the old
 * one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/SerializedUtils.h"
#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/ShaderVariantMgr.h"
#include "host/render/ShaderVariantCollection.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/tests/HandleFixture.h"

namespace {

using Qor::GameQuality;
using Qor::ResourceManagement::ShaderVariantMgr;
using Q = Qor::GameQuality::RenderQuality;

// These paths must match the addresses built in SetUp and the assetPath entries in the config
// text. If they differ, WarmUps returns -1.
constexpr const char* kBattleLow = "Assets/Shaders/battle_low.shadervariants";
constexpr const char* kBattleHigh = "Assets/Shaders/battle_high.shadervariants";
constexpr const char* kUiA = "Assets/Shaders/ui_a.shadervariants";
constexpr const char* kUiB = "Assets/Shaders/ui_b.shadervariants";

class ShaderVariantMgrTest : public Qor::ResourceManagement::Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        // Two lookups lead to a collection: Assets/Shaders/ui_a.shadervariants maps to the file
        // Shaders/ui_a.json in addresses, and that file maps to the bundle shaders in paths.
        std::map<std::string, std::string> paths, addresses;
        for (const char* name : {"battle_low", "battle_high", "ui_a", "ui_b"}) {
            const std::string file = std::string("Shaders/") + name + ".json";
            WriteContent(file, R"({"asset": "Host.ShaderVariantCollection", "fields": {}})");
            paths[file] = "shaders";
            addresses[std::string("Assets/Shaders/") + name + ".shadervariants"] = file;
        }
        PackBundles("bundle shaders\nShaders\n");
        UseManifest({{"shaders"}}, paths, Addresses(addresses));
        WriteConfig(true);
        // Medium lies between the two levels of the battle group, so its low collection qualifies
        // and its high one does not.
        GameQuality::SetQuality(Q::MediumQuality, true);
    }
    void TearDown() override {
        // The debug switch is global, and a test that turned it on may end early at a failed
        // assertion, so it is turned off here.
        Qor::D::SetEnable(false);
        HandleFixture::TearDown();
    }
    // The packaged config (replacing one already loaded).
    void WriteConfig(bool enable) {
        // The groups cover different cases: battle spans two levels, ui has two collections at one
        // level, patchy puts a missing and an empty path ahead of a good one, and empty has no
        // entries.
        WriteContent(
            "Resources/ShaderVariantWarmUpConfig.json",
            std::string(R"({"asset": "Qor.ResourceManagement.ShaderVariantWarmUpConfig", "fields": {"enable": )") +
                (enable ? "true" : "false") + R"(, "Groups": [
            {"GroupName": "battle", "ShaderVariants": [
                {"Quality": "LowQuality", "Variant": {"assetPath": "Assets/Shaders/battle_low.shadervariants"}},
                {"Quality": "HighQuality", "Variant": {"assetPath": "Assets/Shaders/battle_high.shadervariants"}}]},
            {"GroupName": "ui", "ShaderVariants": [
                {"Quality": "MediumQuality", "Variant": {"assetPath": "Assets/Shaders/ui_a.shadervariants"}},
                {"Quality": "MediumQuality", "Variant": {"assetPath": "Assets/Shaders/ui_b.shadervariants"}}]},
            {"GroupName": "patchy", "ShaderVariants": [
                {"Quality": "LowQuality", "Variant": {"assetPath": "Assets/Shaders/missing.shadervariants"}},
                {"Quality": "LowQuality", "Variant": {"assetPath": ""}},
                {"Quality": "LowQuality", "Variant": {"assetPath": "Assets/Shaders/ui_a.shadervariants"}}]},
            {"GroupName": "empty", "ShaderVariants": []}]}})");
        // Settings stay loaded once read. Without unloading them the manager would go on using the
        // previous config and the new file would have no effect.
        Qor::Settings::SerializedUtils::UnloadAll();
        Step();
    }
    // Returns -1 if the collection does not load, which keeps a wrong path apart from a collection
    // that was never warmed, 0. It relies on loading the path again giving the object that the
    // manager warmed, since the count is kept there.
    static int WarmUps(const char* path) {
        auto collection = Qor::ResourceMgr::LoadResource<Host::ShaderVariantCollection>(path);
        return collection ? collection->warmUpCount() : -1;
    }
};

TEST_F(ShaderVariantMgrTest, OnlyTheCollectionsUpToTheCurrentLevelAreWarmedAndTimed) {
    Qor::D::SetEnable(true);
    ShaderVariantMgr::WarmUp("battle");
    EXPECT_TRUE(ShaderVariantMgr::Initialized());
    EXPECT_EQ(WarmUps(kBattleLow), 1);
    EXPECT_EQ(WarmUps(kBattleHigh), 0);
    EXPECT_TRUE(ShaderVariantMgr::IsWarmedUp("battle"));
    EXPECT_TRUE(ShaderVariantMgr::IsMultiQuality("battle"));
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("Battle"));  // names are case-sensitive
    // One collection was warmed, so there is one tagged line; the high one is left out before any
    // timing starts.
    EXPECT_EQ(logs().Count("[WarmUpInternal]"), 1);
    EXPECT_TRUE(logs().Contains("Warm up Assets/Shaders/battle_low.shadervariants takes "));
    EXPECT_TRUE(logs().Contains(" ms."));

    // With the tagged log off nothing is written.
    logs().Clear();
    Qor::D::SetEnable(false);
    ShaderVariantMgr::WarmUp("ui");
    EXPECT_EQ(WarmUps(kUiA), 1);
    EXPECT_FALSE(logs().Contains("Warm up"));
}

TEST_F(ShaderVariantMgrTest, AQualityChangeRewarmsOnlyGroupsForSeveralLevels) {
    ShaderVariantMgr::WarmUp("battle");
    ShaderVariantMgr::WarmUp("ui");
    ASSERT_TRUE(ShaderVariantMgr::IsWarmedUp("ui"));
    EXPECT_FALSE(ShaderVariantMgr::IsMultiQuality("ui"));

    // The change takes the mark off battle, whose collections depend on the level, and leaves it
    // on ui, where the same collections would be chosen again.
    GameQuality::SetQuality(Q::HighQuality, true);
    // Nothing is warmed at the change itself.
    EXPECT_EQ(WarmUps(kBattleHigh), 0);
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("battle"));
    EXPECT_TRUE(ShaderVariantMgr::IsWarmedUp("ui"));

    ShaderVariantMgr::WarmUp("battle");
    ShaderVariantMgr::WarmUp("ui");
    // Warming the group again runs through all collections up to the new level, so the low one is
    // warmed a second time and the high one for the first.
    EXPECT_EQ(WarmUps(kBattleLow), 2);
    EXPECT_EQ(WarmUps(kBattleHigh), 1);
    // The group ui kept its mark, so the second request returned without touching its collections.
    EXPECT_EQ(WarmUps(kUiA), 1);
    EXPECT_EQ(WarmUps(kUiB), 1);
}

TEST_F(ShaderVariantMgrTest, ASecondRequestDoesNothing) {
    ShaderVariantMgr::WarmUp("ui");
    ShaderVariantMgr::WarmUp("ui");
    EXPECT_EQ(WarmUps(kUiA), 1);
    EXPECT_EQ(WarmUps(kUiB), 1);
}

TEST_F(ShaderVariantMgrTest, WithWarmUpSwitchedOffNothingChangesAndALaterRequestWorks) {
    WriteConfig(false);
    ShaderVariantMgr::WarmUp("ui");
    EXPECT_EQ(WarmUps(kUiA), 0);
    // The group must stay unmarked while warming is switched off. A mark set here would make the
    // request after the switch a repeat, and nothing would ever be warmed.
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("ui"));

    WriteConfig(true);
    ShaderVariantMgr::WarmUp("ui");
    EXPECT_EQ(WarmUps(kUiA), 1);
    EXPECT_TRUE(ShaderVariantMgr::IsWarmedUp("ui"));
}

TEST_F(ShaderVariantMgrTest, CollectionsThatDoNotLoadAreSkippedAndUnknownGroupsStayUnmarked) {
    ShaderVariantMgr::WarmUp("patchy");
    // The good entry comes last in its group, so a count of 1 shows that the two bad entries
    // before it did not end the loop.
    EXPECT_EQ(WarmUps(kUiA), 1);
    EXPECT_TRUE(ShaderVariantMgr::IsWarmedUp("patchy"));
    EXPECT_TRUE(logs().Contains("empty path", Host::LogType::Error));

    // A group that is not in the config and one without collections are treated alike: nothing is
    // warmed and no mark is set.
    for (const char* group : {"nope", "empty"}) {
        ShaderVariantMgr::WarmUp(group);
        EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp(group)) << group;
    }
}

TEST_F(ShaderVariantMgrTest, WithoutAConfigNothingIsMarkedAndANewHostStartsOver) {
    ShaderVariantMgr::WarmUp("battle");
    ASSERT_TRUE(ShaderVariantMgr::IsWarmedUp("battle"));
    RestartHost();
    // The marks are static state, so they have to be reset with the host; otherwise a new session
    // would skip groups it has not warmed.
    EXPECT_FALSE(ShaderVariantMgr::Initialized());
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("battle"));

    // Marks can be set and removed by hand, without a config entry or any warming behind them.
    ShaderVariantMgr::AddWarmedUp("manual");
    EXPECT_TRUE(ShaderVariantMgr::IsWarmedUp("manual"));
    ShaderVariantMgr::RemoveWarmedUp("manual");
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("manual"));

    // Deleting the file is not enough, as the loaded copy would still answer. Both must go before
    // the manager finds no config.
    std::remove((ContentDir() + "/Resources/ShaderVariantWarmUpConfig.json").c_str());
    Qor::Settings::SerializedUtils::UnloadAll();
    Step();
    ShaderVariantMgr::WarmUp("battle");
    EXPECT_FALSE(ShaderVariantMgr::IsWarmedUp("battle"));
}

}  // namespace
