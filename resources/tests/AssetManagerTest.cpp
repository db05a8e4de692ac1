/*
 * Checks the handles that AssetManager gives out, on bundles packed to disk and named by a
 * manifest: counting, progress, failures, sweeps, scenes and path lookup. The fixture builds the
 * bundles; a test then loads paths, moves time on with the Step helpers and compares handles,
 * counters and logs. Handles are compared by pointer, so a test keeps the old one alive while it
 * asks for a new one. Hooks and the address group are state shared beyond one test, so a test that
 * sets one puts it back at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "host/assets/AssetBundle.h"
#include "host/assets/Memory.h"
#include "host/assets/TextAsset.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/routine/TaskWaits.h"
#include "host/scene/SceneManager.h"
#include "resources/Runtime/Asset/Asset.h"
#include "resources/Runtime/Asset/MultipleSprite.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;

// Packs a text bundle, a sprite sheet bundle and a scene bundle into the packaged bundle folder and
// gives the manager a manifest naming them (plus "gone", packaged but missing on disk).
class AssetManagerTest : public Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        WriteContent("Text/a.txt", "alpha");
        WriteContent("Text/b.txt", "beta");
        WriteContent("Art/Sheet.json",
                     R"({"asset": "Host.Texture2D", "fields": {}, "sprites": [{"name": "x"}, {"name": "y"}]})");
        WriteContent("Levels/One.json", R"({"objects": [{"name": "Hero"}]})");
        // Packs what was written above, so the content has to come first. The text pairs a
        // bundle's name with the folder that goes into it.
        PackBundles("bundle text\nText\nbundle art\nArt\nscenes levels\nLevels\n");
        // The two kinds of failing path differ: Lost/x.txt has a bundle record whose file does not
        // exist, while the Nowhere/ paths used below are not in this table and so have no bundle
        // at all.
        UseManifest({{"text"}, {"art"}, {"levels"}, {"gone"}}, {{"Text/a.txt", "text"},
                                                                 {"Text/b.txt", "text"},
                                                                 {"Art/Sheet.json", "art"},
                                                                 {"Levels/One.json", "levels"},
                                                                 {"Lost/x.txt", "gone"}});
    }
    // Each call counts the handle up, so a test needs one Unload per Load to release it. The type
    // asked for is the base Host::Asset, so tests find the actual class by a cast.
    std::shared_ptr<Asset> Load(std::string_view path, bool async = false) {
        return AssetManager::LoadAsset(path, typeid(Host::Asset), async);
    }
};

TEST_F(AssetManagerTest, OneCountedHandlePerPathUntilTheSweep) {
    const auto a = Load("Text/a.txt");
    const auto again = Load("TEXT/A.TXT");
    ASSERT_EQ(a, again) << "letter case does not matter";
    EXPECT_EQ(a->references, 2);
    const auto text = std::dynamic_pointer_cast<Host::TextAsset>(a->asset);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "alpha");
    EXPECT_EQ(a->bundleRequest()->references(), 1) << "one bundle reference per handle";

    a->Unload();
    a->Unload();
    EXPECT_TRUE(AssetCollectUtility::AssetModified);
    EXPECT_EQ(AssetManager::UnusedAssetCount(), 1u);
    // Released to 0: still there, and a new load takes it up without loading again.
    const auto back = Load("Text/a.txt");
    EXPECT_EQ(back, a);
    EXPECT_EQ(back->asset, text);
    // The count stands at 1 after the load just made, so these two releases take it to 0 and then
    // to -1.
    back->Unload();
    back->Unload();
    EXPECT_EQ(back->references, -1);
    EXPECT_TRUE(logs().Contains("[Asset] Asset Text/a.txt ref count less than 0", Host::LogType::Error));
    EXPECT_EQ(AssetManager::UnusedAssetCount(), 1u) << "below zero counts as unused";

    // A path the manifest does not know: a counted handle with no asset.
    const auto unknown = Load("Nowhere/n.txt");
    EXPECT_TRUE(logs().Contains("[BundleAsset] Empty bundle path for asset:Nowhere/n.txt", Host::LogType::Error));
    EXPECT_EQ(unknown->asset, nullptr);
    EXPECT_EQ(unknown->references, 1);
    // Both handles are in the table: the one at -1, released but not yet swept, and the unknown
    // one at 1.
    EXPECT_EQ(AssetManager::AssetCount(), 2u);
    unknown->Unload();

    AssetManager::Collect();
    EXPECT_EQ(AssetManager::AssetCount(), 0u);
    EXPECT_TRUE(a->disposed && unknown->disposed);
    EXPECT_EQ(a->asset, nullptr);
    EXPECT_FALSE(a->MoveNext());
    EXPECT_TRUE(BundleManager::Bundles().empty()) << "nothing loading: the bundles are swept too";
    EXPECT_FALSE(AssetCollectUtility::AssetModified);
    // The old handle is still held here, so the new one cannot have its address and the inequality
    // proves a new object.
    EXPECT_NE(Load("Text/a.txt"), a) << "a disposed handle is never reused";
}

TEST_F(AssetManagerTest, AcrossFramesProgressForcingAndCallbacks) {
    std::vector<std::string> loaded;
    // The hook refers to the local vector and is keyed by this, which RemoveAll uses at the end;
    // left in place it would write to a vector that is gone.
    AssetManager::GenericOnLoaded().Add(this, [&](const std::string& path) { loaded.push_back(path); });
    const auto a = Load("Text/a.txt", true);
    auto* async = dynamic_cast<PackageAssetAsync*>(a.get());
    ASSERT_NE(async, nullptr);
    EXPECT_FALSE(a->isDone());
    EXPECT_FLOAT_EQ(a->progress(), 0.0f) << "the bundle loads";
    // One step may carry the handle past Loading to done, so either ends the wait, and the range
    // is checked only if Loading was seen.
    ASSERT_TRUE(StepUntil([&] { return a->isDone() || async->loadState() != PackageAssetAsync::LoadState::NotLoading; }));
    if (async->loadState() == PackageAssetAsync::LoadState::Loading) {
        EXPECT_GE(a->progress(), 0.0f);
        EXPECT_LE(a->progress(), 1.0f);
    }
    ASSERT_TRUE(StepUntil([&] { return a->isDone(); }));
    EXPECT_FLOAT_EQ(a->progress(), 1.0f);
    EXPECT_NE(a->asset, nullptr);

    // With returnOnCacheHit a done handle calls back before returning; a loading one, once done.
    int calls = 0;
    // The last two arguments ask for a load across frames and for returnOnCacheHit. The handle is
    // done, so calls is 1 on return, and loaded keeps its one entry because a hit does not raise
    // the hook again.
    AssetManager::LoadAsset<Host::Asset>("Text/a.txt", [&](const auto&) { ++calls; }, true, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Text/a.txt"}));
    const auto later = AssetManager::LoadAsset<MultipleSprite>("Art/Sheet.json", [&](const auto&) { ++calls; }, true, true);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    EXPECT_TRUE(later->isDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Text/a.txt", "Art/Sheet.json"}));

    // A synchronous request meeting a handle still loading across frames forces it.
    const auto b = Load("Text/b.txt", true);
    std::shared_ptr<Host::Asset> seen;
    // The last argument asks for a synchronous load: seen must be set when the call returns, with
    // no step in between. It is the same handle as b, so the count is 2.
    AssetManager::LoadAsset<Host::Asset>("Text/b.txt", [&](const auto& h) { seen = h->asset; }, false);
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(b->isDone());
    EXPECT_EQ(b->references, 2);

    // A sprite sheet across frames, from all sub-assets.
    const auto sheet = AssetManager::LoadAsset("Art/Sheet.json", typeid(MultipleSprite), true);
    ASSERT_TRUE(StepUntil([&] { return sheet->isDone(); }));
    const auto sprites = std::dynamic_pointer_cast<MultipleSprite>(sheet->asset);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetAllSprites().size(), 2u);
    AssetManager::GenericOnLoaded().RemoveAll(this);
}

TEST_F(AssetManagerTest, FailuresAreLoggedOnceAndKeepTheirHandle) {
    // The bundle failed already (its file is missing); the handle finds it so.
    const auto gone = BundleManager::LoadBundle("gone", true);
    const auto lost = Load("Lost/x.txt", true);
    ASSERT_TRUE(StepUntil([&] { return lost->isDone(); }));
    EXPECT_TRUE(lost->isDone());
    EXPECT_EQ(logs().Count("[BundleAssetAsync] gone LoadFromFile failed"), 1);
    EXPECT_FLOAT_EQ(lost->progress(), 1.0f);
    EXPECT_EQ(lost->asset, nullptr);
    EXPECT_EQ(lost->bundleRequest()->references(), 2) << "the bundle stays held until dispose";
    EXPECT_TRUE(lost->isDone());
    EXPECT_EQ(logs().Count("[BundleAssetAsync]"), 1);

    const auto none = Load("Nowhere/n.txt", true);
    EXPECT_TRUE(none->isDone());
    // This text has a space after the colon, where the synchronous load logs none, so a search for
    // one does not find the other.
    EXPECT_TRUE(logs().Contains("Empty bundle path for asset: Nowhere/n.txt", Host::LogType::Error));

    // Built by hand and not through the manager, so the test initializes and disposes it itself.
    PackageAssetAsync fresh("Text/a.txt", "text", typeid(Host::Asset));
    try {
        fresh.WaitForComplete();
        FAIL() << "no error before Initialize";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[WaitForComplete] Asset not initialized yet.");
    }
    fresh.Initialize();
    fresh.WaitForComplete();
    EXPECT_EQ(fresh.loadState(), PackageAssetAsync::LoadState::Loaded);
    EXPECT_NE(fresh.asset, nullptr);
    fresh.Dispose();
}

TEST_F(AssetManagerTest, DisposalUnloadsOnlyTextAssetsMarkedUnloadable) {
    const auto a = Load("Text/a.txt");
    const auto sheet = AssetManager::LoadAsset("Art/Sheet.json", typeid(MultipleSprite), false);
    // The test takes its own pointers to the assets, since disposal clears the handle's and the
    // result has to be read afterwards.
    const auto text = std::dynamic_pointer_cast<Host::TextAsset>(a->asset);
    const auto sprites = sheet->asset;
    ASSERT_TRUE(text && sprites);
    // Both are marked, but only the text asset may be unloaded, so the counter below is 1 and not
    // 2.
    a->assetUnloadable = sheet->assetUnloadable = true;
    a->Unload();
    sheet->Unload();
    AssetManager::Collect();
    EXPECT_TRUE(text->unloaded());
    EXPECT_EQ(text->size(), 0u);
    EXPECT_EQ(Host::Memory::Asked().unloadedAssets, 1) << "the sprite sheet is not unloaded";

    const auto b = Load("Text/b.txt");
    const auto kept = std::dynamic_pointer_cast<Host::TextAsset>(b->asset);
    b->Unload();
    AssetManager::Collect();
    EXPECT_FALSE(kept->unloaded()) << "not marked unloadable";
}

TEST_F(AssetManagerTest, UnusedBundlesGoOnRequestWithTheReleasedHandles) {
    const auto a = Load("Text/a.txt");
    const auto sheet = Load("Art/Sheet.json");
    a->Unload();
    // This disposes released handles too: the text handle goes without a Collect, and its bundle
    // with it, while the sheet still has its one reference.
    BundleManager::UnloadUnusedBundles();
    EXPECT_TRUE(a->disposed);
    EXPECT_EQ(BundleManager::FindBundle("text"), nullptr);
    EXPECT_FALSE(sheet->disposed);
    EXPECT_NE(BundleManager::FindBundle("art"), nullptr) << "marked by the handle still held";
}

TEST_F(AssetManagerTest, SweepsWaitForTheIntervalAndForLoadsInFlight) {
    const auto a = Load("Text/a.txt");
    a->Unload();
    // 1.0 s is short of the 2 s interval; with the next step, 1.0 + 1.1 = 2.1 s is past it.
    StepSeconds(1.0f);
    EXPECT_EQ(AssetManager::AssetCount(), 1u) << "not before 2 s";
    StepSeconds(1.1f);
    EXPECT_TRUE(a->disposed);
    EXPECT_EQ(AssetManager::AssetCount(), 0u);
    EXPECT_FALSE(AssetCollectUtility::AssetModified);
    EXPECT_EQ(BundleManager::FindBundle("text"), nullptr);

    // While a handle loads across frames, released handles go but no bundle is swept.
    const auto b = Load("Text/b.txt");
    b->Unload();
    const auto sheet = AssetManager::LoadAsset("Art/Sheet.json", typeid(MultipleSprite), true);
    ASSERT_FALSE(sheet->isDone());
    AssetManager::Collect();
    EXPECT_TRUE(b->disposed);
    EXPECT_NE(BundleManager::FindBundle("text"), nullptr);
    // The flag stays set, so a later sweep knows that there are bundles left to remove.
    EXPECT_TRUE(AssetCollectUtility::AssetModified);
    ASSERT_TRUE(StepUntil([&] { return sheet->isDone(); }));
    AssetManager::Collect();
    EXPECT_EQ(BundleManager::FindBundle("text"), nullptr);
    EXPECT_NE(BundleManager::FindBundle("art"), nullptr) << "marked by its referenced handle";

    // Nothing modified: no sweep however long; a collection every 60 s.
    const int before = Host::Memory::Asked().incrementalCollections;
    sheet->Unload();
    // Unload raised the flag, so it is lowered by hand. The sheet is then at 0 references and
    // still in the table after 61 s, because no sweep looks for it.
    AssetCollectUtility::AssetModified = false;
    StepSeconds(61.0f);
    EXPECT_EQ(AssetManager::AssetCount(), 1u);
    // Compared with the earlier value because the counter runs on; 61 s passes the 60 s mark once.
    EXPECT_EQ(Host::Memory::Asked().incrementalCollections, before + 1);
    // The slice asked for is 50 ms, given in nanoseconds.
    EXPECT_EQ(Host::Memory::Asked().lastSliceNanoseconds, 50'000'000);
}

TEST_F(AssetManagerTest, TheProxyObjectComesBackAndItsDestructionDropsTheTable) {
    AssetMgrProxy* proxy = AssetManager::Proxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->gameObject()->name(), "Assets");
    const auto a = Load("Text/a.txt");
    // Destroying the proxy object empties the table without touching the handles, so this one
    // lives on through the test's pointer and is disposed by hand at the end.
    world().DestroyImmediate(proxy->gameObject());
    EXPECT_EQ(AssetManager::AssetCount(), 0u);
    EXPECT_FALSE(a->disposed) << "dropped without disposal";
    AssetMgrProxy* made = AssetManager::Proxy();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Assets");
    a->Dispose();
}

TEST_F(AssetManagerTest, ScenesLoadAsHandlesAndWaitForTheirUnload) {
    const auto handle = Run(AssetManager::LoadSceneAsync("Levels/One.json", Host::LoadSceneMode::Additive));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->isDone());
    EXPECT_NE(world().Find("Hero"), nullptr);
    EXPECT_NE(Host::SceneManager::GetSceneByPath("Levels/One.json"), nullptr);

    // An unload with a load behind it: the load waits, then makes a new handle.
    auto unload = AssetManager::UnloadSceneAsync("Levels/One.json");
    EXPECT_TRUE(AssetManager::IsUnloadingScene("Levels/One.json"));
    // Neither awaitable is waited for until both are started, so the load meets an unload still
    // running. The first handle stays held, which makes the inequality below proof of a new one.
    auto load = AssetManager::LoadSceneAsync("Levels/One.json", Host::LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return load.IsCompleted(); }));
    EXPECT_FALSE(AssetManager::IsUnloadingScene("Levels/One.json"));
    EXPECT_TRUE(handle->disposed) << "released and collected by the unload";
    EXPECT_NE(load.Result(), handle);
    EXPECT_GE(Host::Memory::Asked().fullCollections, 1);
    EXPECT_GE(Host::Memory::Asked().unusedUnloads, 1);
    ASSERT_TRUE(StepUntil([&] { return unload.IsCompleted(); }));

    // Not loaded: one reference less, nothing else.
    const auto now = load.Result();
    ASSERT_TRUE(StepUntil([&] { return Host::SceneManager::GetSceneByPath("Levels/One.json") != nullptr; }));
    const int refs = now->references;
    const int unloads = Host::Memory::Asked().unusedUnloads;
    Run(AssetManager::WaitForUnloadScene("Nowhere/Two.json"));
    auto missing = AssetManager::UnloadSceneAsync("Nowhere/Two.json");
    EXPECT_TRUE(missing.IsCompleted());
    EXPECT_EQ(Host::Memory::Asked().unusedUnloads, unloads);
    EXPECT_EQ(now->references, refs);

    // A scene path without a bundle record: the awaitable fails and nothing is stored.
    const std::size_t count = AssetManager::AssetCount();
    auto failed = AssetManager::LoadSceneAsync("Nowhere/Two.json", Host::LoadSceneMode::Additive);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(AssetManager::AssetCount(), count);
}

TEST_F(AssetManagerTest, TheGenericLoadHookSeesEachNewHandleOnce) {
    std::vector<std::pair<std::string, int>> seen;
    AssetManager::SetGenericLoad([&](const std::string& path, std::type_index, bool, int exists) {
        seen.emplace_back(path, exists);
    });
    // Three loads give two entries: the second differs from the first only in letter case and
    // takes its handle, so the hook is not called.
    Load("text/a.txt");
    Load("Text/a.txt");
    Load("Nowhere/n.txt");
    // The path as the caller wrote it; the bundle is in neither the app package's list nor the cache.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"text/a.txt", 0}, {"Nowhere/n.txt", 0}}));
    EXPECT_TRUE(AssetManager::Exists("Text/a.txt", false));
    EXPECT_FALSE(AssetManager::Exists("Nowhere/n.txt", false));
    AssetManager::RemoveBundleAssets("text");
    // The handle left is the one for Nowhere/n.txt, which belongs to no bundle.
    EXPECT_EQ(AssetManager::AssetCount(), 1u);
    // The hook refers to a local and must not outlive it.
    AssetManager::SetGenericLoad(nullptr);
}

// A path asked again takes its handle without the manifest's lookups only while what it names
// stands: another manifest, a merge into the installed one, the address group and handles leaving
// the table all send the next load through the manifest again.
TEST_F(AssetManagerTest, RepeatedLoadsFollowEveryChangeOfWhatAPathNames) {
    const std::map<std::string, std::string> paths{{"Text/a.txt", "text"}, {"Text/b.txt", "text"}};
    // Here Hero names Text/b.txt in the default group and Text/a.txt in HD, while the first
    // manifest's Hero is Text/a.txt, so a stale answer shows up as the wrong handle.
    const auto hdToA = [](BundleDatas& datas) {
        datas.AddAddress("", "Hero", "Text/b.txt");
        datas.AddAddress("HD", "Hero", "Text/a.txt");
    };
    UseManifest({{"text"}}, paths, Addresses({{"Hero", "Text/a.txt"}}));
    const auto a = Load("Text/a.txt");
    // Asked twice because the two may take different ways: the first goes through the manifest,
    // the second can use what the first left behind, and both must give the same handle.
    ASSERT_EQ(Load("Hero"), a);
    EXPECT_EQ(Load("Hero"), a);

    UseManifest({{"text"}}, paths, hdToA);
    const auto b = Load("Hero");
    EXPECT_EQ(b->assetPath, "Text/b.txt");
    // Each switch must take effect on a path already asked for: HD gives a, the default group
    // gives b. Setting it back also keeps the group from reaching later tests.
    BundleManifest::AddressGroup() = "HD";
    EXPECT_EQ(Load("Hero"), a);
    BundleManifest::AddressGroup() = "";
    EXPECT_EQ(Load("Hero"), b);

    auto other = std::make_shared<BundleManifest>();
    auto datas = std::make_unique<BundleDatas>();
    datas->AddAddress("", "Hero", "Text/a.txt");
    ASSERT_TRUE(other->ReadFromData(std::move(datas)));
    // The installed manifest object stays the same, but the merged entry replaces its own: Hero
    // goes from b back to a.
    BundleManager::Manifest()->Merge(other.get());
    EXPECT_EQ(Load("Hero"), a);

    // Hero still names Text/a.txt, but the handle has left the table, so a remembered pointer to
    // it must not come back.
    AssetManager::RemoveBundleAssets("text");
    const auto fresh = Load("Hero");
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->assetPath, "Text/a.txt");
    AssetManager::UnloadAll();
    EXPECT_NE(Load("Hero"), fresh);
}

}  // namespace
