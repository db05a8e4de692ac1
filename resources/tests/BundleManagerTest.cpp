/*
 * Exercises BundleManager and Bundle on real packed files: loading with dependencies, mark and
 * sweep, downloads, failures and name lookups. A test describes its bundles to UseManifest, loads
 * them by name and then checks the Bundle objects, the manager's list and the host's own list of
 * loaded asset bundles. Packaged bundles come from the content folder and the others from the
 * local server. The manager, the cache watcher and the manifest are shared state reached through
 * static calls, so a manifest must be set before a load, and teardown unloads everything before
 * the server goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "host/assets/AssetBundle.h"
#include "host/assets/TextAsset.h"
#include "host/base/Digest.h"
#include "host/device/PlatformKind.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/BundleFixture.h"
#include "host/testing/services/ContentServer.h"
#include "resources/Runtime/Asset/MultipleSprite.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/Bundle.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/BundleSource.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"

namespace {

using namespace Qor::ResourceManagement;
namespace fs = std::filesystem;

// Packs one small text bundle per name (a, b, c, d), a sprite sheet bundle and a scene bundle into
// the packaged bundle folder, copies them into a content server's layout, and builds the merged
// manifest by hand so that each test chooses the dependencies and which bundles are packaged.
class BundleManagerTest : public Host::Testing::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        // The platform has to match the "android" folder that the served files are placed under
        // below.
        Host::Platform::SetKind(Host::PlatformKind::Android);
        // Drops cache state left by an earlier test before this one's folders come into use.
        CacheWatcher::Release();
        std::string layout = "main Main\n";
        for (const char* name : {"a", "b", "c", "d"}) {
            WriteContent(std::string("Text/") + name + ".txt", name);
            layout += std::string("bundle ") + name + "\nText/" + name + ".txt\n";
        }
        WriteContent("Art/Sheet.json",
                     R"({"asset": "Host.Texture2D", "fields": {}, "sprites": [{"name": "x"}, {"name": "y"}]})");
        WriteContent("Levels/One.json", R"({"objects": []})");
        layout += "bundle art\nArt\nscenes levels\nLevels\n";
        std::string error;
        ASSERT_TRUE(Pack(layout, &error, ContentDir() + "/AssetBundles")) << error;
        server_ = std::make_unique<Host::Testing::Services::ContentServer>(TempDir() + "/served");
        for (const char* name : {"a", "b", "c", "d", "art", "levels"}) {
            // An empty result stands for a file that could not be read, so a failed pack stops
            // here and not later as a puzzling load error.
            const std::string bytes = Host::ReadWholeFile(ContentDir() + "/AssetBundles/" + name).value_or("");
            ASSERT_FALSE(bytes.empty()) << name;
            const std::string hash = Host::Digest::Md5Hex(bytes);
            files_[name] = {hash, Host::Digest::Crc32(bytes), static_cast<std::int64_t>(bytes.size())};
            // Files are served under their hash, inside a folder named by its first two digits: a
            // hash starting with 3f goes to android/content/3f/ and keeps its full hash as the
            // file name.
            const std::string served = TempDir() + "/served/android/content/" + hash.substr(0, 2) + "/" + hash;
            fs::create_directories(fs::path(served).parent_path());
            ASSERT_TRUE(Host::WriteFileAtomically(served, bytes));
        }
        ASSERT_TRUE(server_->Start());
        // Remote bundle URLs are built on this root, so it can be set only once the server is
        // running and knows its address.
        AssetManager::SetAssetRootPath(server_->Url(""));
    }
    void TearDown() override {
        // Bundles still loaded or downloading must go while the server and the host they use
        // exist, so this comes ahead of the other steps.
        BundleManager::UnloadAllBundles(true);
        server_.reset();
        CacheWatcher::Release();
        BundleFixture::TearDown();
    }

    // What SetUp recorded of one packed file; UseManifest copies it into the manifest so that
    // downloads and loads can be checked against real values.
    struct File {
        std::string hash;
        std::uint32_t crc;
        std::int64_t size;
    };
    // name -> (dependencies, packaged); every bundle gets its packed file's hash and CRC.
    void UseManifest(const std::map<std::string, std::pair<std::vector<std::string>, bool>>& bundles) {
        auto manifest = std::make_shared<BundleManifest>();
        for (const auto& [name, spec] : bundles) {
            auto data = std::make_shared<BundleData>();
            data->bundleName = name;
            // A name without a packed file, such as "gone", still gets a record, only without
            // hash, CRC or size. The failure test relies on this.
            if (const auto it = files_.find(name); it != files_.end()) {
                data->bundleHash = it->second.hash;
                data->bundleCrc = it->second.crc;
                data->bundleSize = it->second.size;
            }
            data->bundleDependencies = spec.first;
            // Decides where the bundle comes from: true loads the packaged file, false makes it a
            // download from the server.
            data->bundleInPack = spec.second;
            manifest->Datas().Add(name, data);
        }
        BundleManager::SetManifest(manifest);
    }
    std::vector<std::string> Names(const std::vector<std::shared_ptr<Bundle>>& bundles) {
        std::vector<std::string> out;
        for (const auto& b : bundles) out.push_back(b->name());
        return out;
    }
    // Asks the host, not the manager, so it also notices a bundle that the manager has forgotten
    // but left loaded. It recognises bundles by their text file and so works only for a to d.
    bool Loaded(const std::string& name) {
        for (const auto& b : Host::AssetBundle::GetAllLoadedAssetBundles())
            if (b->Contains("Text/" + name + ".txt")) return true;
        return false;
    }

    std::map<std::string, File> files_;
    std::unique_ptr<Host::Testing::Services::ContentServer> server_;
};

TEST_F(BundleManagerTest, DependenciesTakeOneReferenceEachAndTheSweepKeepsWhatIsMarked) {
    // c is needed both by a and by b. Loading a goes to b first, and b loads c, so by the time a
    // reaches c there is nothing left to load.
    UseManifest({{"a", {{"b", "c"}, true}}, {"b", {{"c"}, true}}, {"c", {{}, true}}});
    const auto a = BundleManager::LoadBundle("a", true);
    const auto b = BundleManager::FindBundle("b"), c = BundleManager::FindBundle("c");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Names(a->dependencies()), (std::vector<std::string>{"b"})) << "c was in the chain already";
    EXPECT_EQ(Names(b->dependencies()), (std::vector<std::string>{"c"}));
    EXPECT_EQ((std::vector<int>{a->references(), b->references(), c->references()}), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(a->error());
    EXPECT_TRUE(Loaded("a") && Loaded("b") && Loaded("c"));

    // Marking a alone has to protect all three, although a holds no direct reference to c.
    a->GCMark();
    EXPECT_TRUE(c->markAlive()) << "marked through the dependency names";
    BundleManager::Sweep();
    EXPECT_EQ(BundleManager::Bundles().size(), 3u);
    EXPECT_FALSE(a->markAlive() || b->markAlive() || c->markAlive()) << "the sweep clears the marks";

    // Unloading one bundle releases only the dependencies it loaded itself.
    BundleManager::UnloadAssetBundle("a");
    EXPECT_EQ(BundleManager::FindBundle("a"), nullptr);
    // a gave back its single reference to b. b itself was not unloaded, so it keeps its reference
    // to c, which stays at 1.
    EXPECT_EQ(b->references(), 0);
    EXPECT_EQ(c->references(), 1);
    EXPECT_FALSE(Loaded("a"));
    const auto again = BundleManager::LoadBundle("a", true);
    EXPECT_NE(again, a) << "a later load makes a new object";
    EXPECT_EQ(again->references(), 1);

    // Nothing marked: every bundle goes, and what was loaded from it.
    BundleManager::Sweep();
    EXPECT_TRUE(BundleManager::Bundles().empty());
    EXPECT_FALSE(Loaded("b") || Loaded("c"));
    // The manual unload and the sweep together must not release a bundle more often than it was
    // loaded.
    EXPECT_FALSE(logs().Contains("ref count less than 0"));
}

TEST_F(BundleManagerTest, ACycleLoadsEachOnceAndALoadingBundleSurvivesTheSweep) {
    // Loading a starts b, which finds a already in the chain and skips it. That ends the recursion
    // and leaves b without dependencies of its own.
    UseManifest({{"a", {{"b"}, true}}, {"b", {{"a"}, true}}});
    const auto a = BundleManager::LoadBundleAsync("a", true);
    const auto b = BundleManager::FindBundle("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(Names(a->dependencies()), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(b->dependencies().empty());
    ASSERT_FALSE(a->isDone());
    // Asking again must return the same object without waiting; both bundles are still loading at
    // this point.
    EXPECT_EQ(BundleManager::LoadBundleAsync("a", true), a) << "an asynchronous load of a loading bundle at once";

    b->GCMark();
    BundleManager::Sweep();
    EXPECT_TRUE(a->markAlive() && b->markAlive()) << "marking either marks both; kept while loading";
    // A second sweep without new marking still keeps both, because marks are not cleared while a
    // bundle is loading.
    BundleManager::Sweep();
    EXPECT_EQ(BundleManager::Bundles().size(), 2u);

    ASSERT_TRUE(StepUntil([&] { return a->isDone() && b->isDone(); }));
    EXPECT_NE(a->assetBundle(), nullptr);
    EXPECT_NE(b->assetBundle(), nullptr);
    EXPECT_FLOAT_EQ(a->progress(), 1.0f);
    // Now that loading is over, this sweep spends the old marks and clears them; the next one
    // finds none and removes both bundles.
    BundleManager::Sweep();
    EXPECT_EQ(BundleManager::Bundles().size(), 2u) << "still marked from before";
    BundleManager::Sweep();
    EXPECT_TRUE(BundleManager::Bundles().empty());
}

TEST_F(BundleManagerTest, ASynchronousLoadWaitsForTheBundleAnAsynchronousOneStarted) {
    UseManifest({{"a", {{"b"}, true}}, {"b", {{}, true}}, {"c", {{}, false}}});
    const auto a = BundleManager::LoadBundleAsync("a", true);
    ASSERT_FALSE(a->isDone());
    const auto same = BundleManager::LoadBundle("a", true);
    EXPECT_EQ(same, a);
    EXPECT_TRUE(a->isDone());
    // Each load call counts, even when it joins a load already under way: one for the asynchronous
    // call and one for this one.
    EXPECT_EQ(a->references(), 2);
    EXPECT_NE(a->assetBundle(), nullptr);
    // Waiting for a must finish b as well, because the assets of a may need it.
    EXPECT_NE(a->dependencies().front()->assetBundle(), nullptr);

    // The same for a remote bundle: its download and load finish here.
    const auto c = BundleManager::LoadBundleAsync("c", true);
    ASSERT_FALSE(c->isDone());
    BundleManager::LoadBundle("c", true);
    EXPECT_TRUE(c->isDone());
    EXPECT_NE(c->assetBundle(), nullptr);
}

TEST_F(BundleManagerTest, RemoteBundlesDownloadAndReportTheirDependenciesProgress) {
    UseManifest({{"a", {{"b", "c"}, false}}, {"b", {{}, true}}, {"c", {{}, true}}, {"d", {{}, false}}});
    // Has to be set before the load starts. Only a is remote among the bundles loaded first, so
    // the hold falls on its download, which stops halfway through the file.
    server_->HoldNext(1, static_cast<std::uint64_t>(files_["a"].size / 2));
    const auto a = BundleManager::LoadBundleAsync("a", true);
    ASSERT_TRUE(StepUntil([&] {
        const auto& deps = a->dependencies();
        // b has no dependencies here, so a loads c itself and lists both. The limit uses 0.49 in
        // place of 0.5 because halving the size rounds down.
        return deps.size() == 2 && deps[0]->isDone() && deps[1]->isDone() && a->progress() >= (0.49f + 2.0f) / 3.0f;
    }));
    EXPECT_FALSE(a->isDone());
    // Progress is the average over the bundle and its two dependencies: half a download and two
    // finished loads give 2.5 / 3, about 0.83.
    EXPECT_NEAR(a->progress(), (0.5f + 1.0f + 1.0f) / 3.0f, 0.01f);
    server_->Release();
    ASSERT_TRUE(StepUntil([&] { return a->isDone(); }));
    ASSERT_NE(a->assetBundle(), nullptr);
    EXPECT_NE(a->LoadAsset("Text/a.txt", typeid(Host::Asset)), nullptr);
    // The cache is looked up by content hash, not by bundle name.
    EXPECT_TRUE(CacheWatcher::IsVersionCached(files_["a"].hash));

    // A synchronous remote load downloads, checks and loads before it returns.
    const auto d = BundleManager::LoadBundle("d", true);
    EXPECT_FALSE(d->error());
    EXPECT_NE(d->LoadAsset("Text/d.txt", typeid(Host::Asset)), nullptr);
}

TEST_F(BundleManagerTest, FailuresStayOnTheBundle) {
    UseManifest({{"a", {{"gone"}, true}}, {"gone", {{}, true}}, {"b", {{}, true}}});
    // A bundle the manifest does not know: no URL, an error, registered and counted all the same.
    const auto unknown = BundleManager::LoadBundle("nowhere", true);
    EXPECT_EQ(unknown->error(), std::optional<std::string>("nowhere LoadFromFile failed"));
    EXPECT_TRUE(logs().Contains("Bundle hash not found for bundle: nowhere"));
    // A failed bundle stays registered, so its error can be read later from the object that
    // FindBundle returns.
    EXPECT_EQ(BundleManager::FindBundle("nowhere"), unknown);
    EXPECT_EQ(unknown->references(), 1);

    // A packaged file cut short: the same error, nothing loaded from it.
    const std::string cut = ContentDir() + "/AssetBundles/b";
    const std::string bytes = Host::ReadWholeFile(cut).value_or("");
    // Keeps the file in place but cuts its contents in half, which tests a damaged file as opposed
    // to a missing one.
    ASSERT_TRUE(Host::WriteFileAtomically(cut, bytes.substr(0, bytes.size() / 2)));
    const auto b = BundleManager::LoadBundle("b", true);
    EXPECT_EQ(b->error(), std::optional<std::string>("b LoadFromFile failed"));
    EXPECT_EQ(b->LoadAsset("Text/b.txt", typeid(Host::Asset)), nullptr);
    EXPECT_FALSE(Loaded("b"));

    // A packaged file that is missing, then an asynchronous bundle depending on it.
    const auto gone = BundleManager::LoadBundle("gone", true);
    EXPECT_EQ(gone->error(), std::optional<std::string>("gone LoadFromFile failed"));
    // The file of a is intact; only its dependency fails. gone was loaded above and already
    // carries its error, so a is finished at once, without a frame being stepped.
    const auto a = BundleManager::LoadBundleAsync("a", true);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(a->error(), std::optional<std::string>("Failed to load dependency: gone, gone LoadFromFile failed"));
    EXPECT_EQ(a->assetBundle(), nullptr);
    // A failed bundle counts as fully progressed, so code that waits for progress to reach 1 does
    // not hang on it.
    EXPECT_FLOAT_EQ(a->progress(), 1.0f);

    // The failures above wrote to the log; clearing it makes the check for silence cover just
    // these two calls.
    logs().Clear();
    EXPECT_EQ(a->LoadAsset("Text/a.txt", typeid(Host::Asset)), nullptr);
    EXPECT_EQ(a->LoadAssetAsync("Text/a.txt", typeid(Host::Asset)), nullptr);
    EXPECT_TRUE(logs().Lines().empty()) << "an errored bundle answers null without a line";

    const auto fresh = std::make_shared<Bundle>("solo");
    // Nothing has loaded this bundle, so the unload takes the count from 0 to -1, which is logged
    // as an error instead of being thrown.
    fresh->Unload();
    EXPECT_EQ(fresh->references(), -1);
    EXPECT_TRUE(logs().Contains("[Bundle] Bundle 'solo' ref count less than 0", Host::LogType::Error));
    EXPECT_EQ(Bundle(std::nullopt).name(), "");
}

TEST_F(BundleManagerTest, LoadsAssetsSpriteSheetsAndNothingFromASceneBundle) {
    UseManifest({{"art", {{}, true}}, {"levels", {{}, true}}, {"a", {{}, true}}});
    const auto a = BundleManager::LoadBundle("a", true);
    EXPECT_NE(a->LoadAsset("Text/a.txt", typeid(Host::Asset)), nullptr);
    EXPECT_NE(a->LoadAsset<Host::TextAsset>("Text/a.txt"), nullptr);
    EXPECT_EQ(a->LoadAsset("Text/A.TXT.missing", typeid(Host::Asset)), nullptr);
    // A healthy bundle logs an asset it cannot find, unlike a failed bundle or a scene bundle,
    // which answer null silently.
    EXPECT_TRUE(logs().Contains("从AssetBundle加载资源失败: \"Text/A.TXT.missing\", 请检查大小写与资源路径是否完全匹配",
                                Host::LogType::Error));
    const auto request = a->LoadAssetAsync("Text/a.txt", typeid(Host::Asset));
    ASSERT_NE(request, nullptr);
    // The asset is there without stepping a frame in between.
    EXPECT_NE(request->asset(), nullptr);

    const auto art = BundleManager::LoadBundle("art", true);
    // Requested as MultipleSprite, the sheet comes back as one object holding both of its sprites,
    // x and y, found by name.
    const auto sheet =
        std::dynamic_pointer_cast<MultipleSprite>(art->LoadAsset("Art/Sheet.json", typeid(MultipleSprite)));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetAllSprites().size(), 2u);
    EXPECT_NE(sheet->GetSprite("y"), nullptr);

    logs().Clear();
    const auto levels = BundleManager::LoadBundle("levels", true);
    // The scene bundle itself loads properly, so the null below comes from its kind and not from a
    // failed load.
    ASSERT_NE(levels->assetBundle(), nullptr);
    EXPECT_EQ(levels->LoadAsset("Levels/One.json", typeid(Host::Asset)), nullptr);
    EXPECT_TRUE(logs().Lines().empty()) << "a scene bundle answers null without a line";
}

TEST_F(BundleManagerTest, BundlesLeftLoadedGoWithTheirHost) {
    UseManifest({{"a", {{"b"}, false}}, {"b", {{}, true}}, {"c", {{}, true}}});
    BundleManager::LoadBundle("c", true);
    const auto a = BundleManager::LoadBundleAsync("a", true);
    ASSERT_TRUE(StepUntil([&] { return a->isDone(); }));
    // Leaves a further asynchronous request behind, so the restart is tested with more than
    // finished synchronous loads.
    BundleManager::LoadBundleAsync("b", true);
    RestartHost();
    // The test still holds a, so an empty list also shows that the manager does not keep bundles
    // because somebody outside refers to them.
    EXPECT_TRUE(BundleManager::Bundles().empty()) << "a new host starts with no bundles";
    EXPECT_EQ(BundleManager::GetBundleHash("a"), "") << "and an empty merged manifest";
    EXPECT_TRUE(Host::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleManagerTest, Lookups) {
    auto manifest = std::make_shared<BundleManifest>();
    auto data = std::make_shared<BundleData>();
    data->bundleName = "Hero.ab";
    data->bundleHash = "0123456789abcdef0123456789abcdef";
    data->bundleCrc = 77;
    data->bundleInPack = true;
    data->groups = "ui;menu";
    data->bundleDependencies = {"base.ab"};
    BundleDatas datas;
    datas.Names.Add("Assets/Hero/a.prefab", BundleName{"Hero.ab"});
    datas.Names.Add("Assets/Other.prefab", BundleName{"other.ab"});
    // The same bundle in other casing: lookups ignore case, so this asset must be listed together
    // with a.prefab.
    datas.Names.Add("Assets/Hero/b.prefab", BundleName{"HERO.AB"});
    datas.Datas.Add("Hero.ab", data);
    // The manifest takes over the tables, but data stays shared with the test, which lets the
    // lookup below be compared by pointer.
    ASSERT_TRUE(manifest->ReadFromData(std::make_unique<BundleDatas>(std::move(datas))));
    BundleManager::SetManifest(manifest);

    EXPECT_EQ(BundleManager::GetBundleHash("hero.AB"), data->bundleHash);
    EXPECT_EQ(BundleManager::GetHash128("hero.ab").ToString(), data->bundleHash);
    EXPECT_EQ(BundleManager::GetCrc32("hero.ab"), 77u);
    EXPECT_EQ(BundleManager::GetBundleDependencies("hero.ab"), (std::vector<std::string>{"base.ab"}));
    EXPECT_TRUE(BundleManager::IsInternalBundle("hero.ab"));
    // Groups are asked for by asset path, not by bundle name: the path leads to Hero.ab, and its
    // "ui;menu" is split into two.
    EXPECT_EQ(BundleManager::GetBundleGroups("Assets/Hero/a.prefab"), (std::vector<std::string>{"ui", "menu"}));
    EXPECT_EQ(BundleManager::GetBundleData("Assets/Hero/a.prefab"), data);
    // The path is known, but its bundle other.ab has no record, so the lookup ends in null.
    EXPECT_EQ(BundleManager::GetBundleData("Assets/Other.prefab"), nullptr);
    std::vector<std::string> assets;
    BundleManager::GetBundleAssets("hero.ab", assets);
    EXPECT_EQ(assets, (std::vector<std::string>{"Assets/Hero/a.prefab", "Assets/Hero/b.prefab"}));
    assets.clear();
    // The filter sees asset paths and keeps those for which it returns true; here only b.prefab
    // remains.
    BundleManager::GetBundleAssets("hero.ab", assets, [](const std::string& p) { return p.ends_with("b.prefab"); });
    EXPECT_EQ(assets, (std::vector<std::string>{"Assets/Hero/b.prefab"}));
    std::set<std::string> set;
    BundleManager::GetBundleAssets("hero.ab", set);
    EXPECT_EQ(set.size(), 2u);

    // Unknown names: empty answers, nothing logged.
    logs().Clear();
    EXPECT_EQ(BundleManager::GetBundleHash("x"), "");
    EXPECT_EQ(BundleManager::GetCrc32("x"), 0u);
    EXPECT_FALSE(BundleManager::GetHash128("x").IsValid());
    EXPECT_TRUE(BundleManager::GetBundleDependencies("x").empty());
    EXPECT_TRUE(BundleManager::GetBundleGroups("x").empty());
    EXPECT_FALSE(BundleManager::IsInternalBundle("x"));
    // A non-null marker that is never dereferenced. It shows that a failed lookup sets the output
    // to null and does not leave it as it was.
    const SpriteInfo* sprite = reinterpret_cast<const SpriteInfo*>(1);
    EXPECT_FALSE(BundleManager::IsAtlasSprite("x", sprite));
    EXPECT_EQ(sprite, nullptr);
    EXPECT_TRUE(logs().Lines().empty());

    // An empty set has nothing missing and counts as complete, whereas a null manifest or a source
    // without pulled manifests does not.
    EXPECT_TRUE(BundleManager::IsAllBundlesInPackOrCached(BundleManager::DataMap()));
    // The cast picks an overload, since a bare nullptr would fit both the manifest and the source
    // pointer.
    EXPECT_FALSE(BundleManager::IsAllBundlesInPackOrCached(static_cast<const BundleManifest*>(nullptr)));
    BundleSource source;
    EXPECT_FALSE(BundleManager::IsAllBundlesInPackOrCached(&source)) << "no pulled manifests";
    // Turns the unset list into one that is set but empty; the two cases are told apart and must
    // give the same answer.
    source.manifests.emplace();
    EXPECT_FALSE(BundleManager::IsAllBundlesInPackOrCached(&source)) << "an empty list of them";
    // The record's own packaged flag is true, and IsInternalBundle goes by it, but this check does
    // not.
    EXPECT_FALSE(BundleManager::IsBundleInPack("Hero.ab", data->bundleHash)) << "no packaged manifests were read";

    // Slashes become dots and ".ab" is appended. A path that does not begin with Assets, in either
    // casing, gets "assets." in front, while the rest keeps its casing. The empty path shows the
    // bare parts: "assets." and ".ab" join to "assets..ab".
    const std::pair<const char*, const char*> paths[] = {
        {"Assets/UI/Main.prefab", "Assets.UI.Main.prefab.ab"},
        {"assets/ui/main.prefab", "assets.ui.main.prefab.ab"},
        {"Art/Hero.png", "assets.Art.Hero.png.ab"},
        {"", "assets..ab"},
    };
    for (const auto& [path, name] : paths) EXPECT_EQ(BundleManager::ConvertEditorPathToBundleName(path), name) << path;

    // The variant is static state that outlives this block, so the old value is kept and put back
    // at the end.
    const std::string before = BundleManager::UsingVariant();
    BundleManager::SetUsingVariant(before);
    EXPECT_EQ(BundleManager::UsingVariant(), before);
    BundleManager::SetUsingVariant("hd");
    EXPECT_EQ(BundleManager::UsingVariant(), "hd");
    BundleManager::SetUsingVariant(before);
}

}  // namespace
