/*
 * Drives the static resource facade through loading, binding and releasing, and checks the result
 * mostly by the reference count of the asset handle behind a path. A load adds a reference, a bind
 * hands one to an owner without adding another, and a sweep gives back the references of owners
 * that are gone. The sweep runs on a timer as the host steps, or at once through UpdateImmediate,
 * so the order of loads, binds, steps and destructions decides each expected count. The facade's
 * state is static, which is why handlers added by a test are removed before it ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "host/assets/TextAsset.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "resources/Runtime/Asset/Asset.h"
#include "resources/Runtime/AssetBinding.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;

// A component with no behaviour of its own, used as an owner that can be destroyed while its scene
// object lives on.
class Holder : public Host::Behaviour {};

// A text bundle, a template and a sprite sheet whose sprite "y" the manifest lists as an atlas
// sprite, with the manifest the facade asks.
class ResourceFacadeTest : public Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        WriteContent("Text/a.txt", "alpha");
        WriteContent("Prefabs/Coin.json", R"({"template": {"name": "Coin"}})");
        WriteContent("Art/Sheet.json",
                     R"({"asset": "Host.Texture2D", "fields": {}, "sprites": [{"name": "x"}, {"name": "y"}]})");
        // Packing follows the writes because it takes the folders' content as bundles. No bundle
        // "gone" is packed, though the manifest below lists it.
        PackBundles("bundle text\nText\nbundle prefabs\nPrefabs\nbundle art\nArt\n");
        UseManifest({{"text"}, {"prefabs"}, {"art"}, {"gone"}},
                    {{"Text/a.txt", "text"},
                     {"Prefabs/Coin.json", "prefabs"},
                     {"Art/Sheet.json", "art"},
                     {"Art/y.png", "art"},
                     {"Lost/y.png", "gone"}},
                    [](BundleDatas& datas) {
                        // A sprite path maps to its sheet and the sprite's name in it, so loading
                        // "Art/y.png" loads "Art/Sheet.json" and picks "y". The second entry names
                        // a sheet that was never written, which gives the tests a known sprite
                        // whose atlas fails.
                        datas.Sprites.Add("Art/y.png", SpriteInfo{"Art/Sheet.json", "y"});
                        datas.Sprites.Add("Lost/y.png", SpriteInfo{"Lost/Sheet.json", "y"});
                    });
    }
    std::shared_ptr<Asset> Handle(std::string_view path) { return AssetManager::FindAsset(path); }
};

TEST_F(ResourceFacadeTest, SpritesFallBackToTheDefaultSprite) {
    const auto fallback = ResourceMgr::DefaultSprite();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(ResourceMgr::DefaultSprite(), fallback);
    const auto white = Host::Texture2D::whiteTexture();
    EXPECT_EQ(fallback->texture(), white);
    EXPECT_EQ(fallback->rect().width, white->width());
    EXPECT_EQ(fallback->rect().height, white->height());
    // The pivot is in pixels, not a fraction: a texture 4 wide would give 2.
    EXPECT_FLOAT_EQ(fallback->pivot().x, 0.5f * white->width());

    // Two different failures end in the same sprite: a path the manifest does not know, which is
    // logged as an error, and a known sprite whose sheet cannot be loaded.
    EXPECT_EQ(ResourceMgr::LoadSprite("Nowhere/n.png"), fallback);
    EXPECT_TRUE(logs().Contains("bundleName is Null Nowhere/n.png", Host::LogType::Error));
    EXPECT_EQ(ResourceMgr::LoadSprite("Lost/y.png"), fallback) << "its atlas does not load";

    // An atlas sprite comes from its atlas, and the owner form binds the atlas's path.
    Host::GameObject* owner = Create("Owner");
    const auto y = ResourceMgr::LoadSprite(owner, "Art/y.png");
    ASSERT_NE(y, fallback);
    EXPECT_EQ(y->name(), "y");
    // The reference is counted on the sheet's handle, since the sprite is only a part of it.
    EXPECT_EQ(Handle("Art/Sheet.json")->references, 1);
    world().DestroyImmediate(owner);
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(Handle("Art/Sheet.json")->references, 0) << "released with its owner";

    // `fallback` still holds the destroyed object, so its address cannot be reused and the
    // comparison proves that a new sprite was made.
    world().DestroyImmediate(fallback.get());
    EXPECT_NE(ResourceMgr::DefaultSprite(), fallback) << "made again once destroyed";
}

TEST_F(ResourceFacadeTest, TemplatesGiveANewBoundInstanceEachTime) {
    Host::GameObject* first = ResourceMgr::LoadGameObject("Prefabs/Coin.json");
    Host::GameObject* second = ResourceMgr::LoadGameObject("Prefabs/Coin.json");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "Coin(Clone)");
    const auto handle = Handle("Prefabs/Coin.json");
    // Each instance holds one reference to the shared template, so two loads give 2.
    EXPECT_EQ(handle->references, 2);
    ResourceMgr::Unload(first);
    EXPECT_FALSE(first->activeSelf()) << "deactivated at once, destroyed at the frame's end";
    // The step carries out the destruction; only then can the sweep see the owner as gone and take
    // the count from 2 to 1.
    Step();
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(handle->references, 1);
    // The cast gives the null a type, so that the scene object overload is called; it must accept
    // null.
    ResourceMgr::Unload(static_cast<Host::GameObject*>(nullptr));
    EXPECT_EQ(ResourceMgr::LoadGameObject(""), nullptr);
}

TEST_F(ResourceFacadeTest, OwnersReleaseWhatTheyHoldAtTheSweep) {
    // One handle bound twice to a scene object: two releases once it is gone, at the next sweep.
    Host::GameObject* owner = Create("Owner");
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::BindAsset(owner, "Text/a.txt");
    // The path differs in case but reaches the same handle, so this is the second binding of one
    // asset.
    ResourceMgr::BindAsset(owner, "text/A.txt");
    const auto a = Handle("Text/a.txt");
    EXPECT_EQ(a->references, 2) << "binding adds no reference";
    // The timer runs from the first bind: 1 + 3 = 4 s is short of the 5 s sweep, and another 1.5 s
    // makes 5.5 s and passes it.
    StepSeconds(1.0f);
    world().DestroyImmediate(owner);
    StepSeconds(3.0f);
    EXPECT_EQ(a->references, 2) << "not before the 5 s sweep";
    StepSeconds(1.5f);
    EXPECT_EQ(a->references, 0);

    // A component owner, then a plain one.
    Host::GameObject* carrier = Create("Carrier");
    auto* component = carrier->AddComponent<Holder>();
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::BindAsset(component, "Text/a.txt", true);
    EXPECT_EQ(carrier->transform()->childCount(), 0) << "only scene objects take a holder child";
    auto plain = std::make_shared<int>(7);
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::BindAsset(plain, std::string_view("Text/a.txt"));
    // Both owners go before one sweep, which takes the count from 2 to 0. The plain owner counts
    // as gone once its last shared pointer is reset, so the binding does not keep it alive.
    world().DestroyImmediate(component);
    plain.reset();
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(a->references, 0);

    // Nothing bound: the timer stands still, and the first bind starts from zero.
    EXPECT_FALSE(ResourceMgr::NeedUpdate());
    // Longer than a sweep period on purpose: had these 10 s been counted, the first step after the
    // new bind would sweep and release `late` before the check at 2 s.
    StepSeconds(10.0f);
    Host::GameObject* late = Create("Late");
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::BindAsset(late, "Text/a.txt");
    // Fetched anew because `a` was disposed while unreferenced; the load above made another handle
    // for the same path.
    const auto again = Handle("Text/a.txt");
    EXPECT_TRUE(a->disposed) << "the unreferenced handle was swept meanwhile";
    world().DestroyImmediate(late);
    StepSeconds(2.0f);
    EXPECT_EQ(again->references, 1) << "the timer did not run while nothing was bound";

    // A path without a handle binds nothing.
    Host::GameObject* other = Create("Other");
    ResourceMgr::BindAsset(other, "Nowhere/n.txt");
    world().DestroyImmediate(other);
    // This sweep also releases what `late` left bound, so the count falls from 1 to 0; the failed
    // bind of `other` adds nothing to it.
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(again->references, 0);
}

TEST_F(ResourceFacadeTest, HolderChildrenAndNamedOwners) {
    Host::GameObject* owner = Create("Owner");
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    const auto a = Handle("Text/a.txt");
    EXPECT_TRUE(ResourceMgr::BindAssetByScript(owner, a));
    EXPECT_TRUE(ResourceMgr::BindAssetByScript(owner, a));
    // Both binds share one child and one entry with a count of 2. Destroying the hierarchy gives
    // both back without a sweep, unlike BindAsset.
    ASSERT_EQ(owner->transform()->childCount(), 1);
    auto* holder = owner->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(holder->name(), "AssetBinding");
    EXPECT_EQ(holder->GetComponent<AssetBinding>()->bindings().front().second, 2);
    world().DestroyImmediate(owner);
    EXPECT_EQ(a->references, 0) << "released at once with the hierarchy";

    EXPECT_EQ(ResourceMgr::GetOwner("x", false), nullptr);
    const auto x = ResourceMgr::GetOwner("x", true);
    EXPECT_EQ(ResourceMgr::GetOwner("x", true), x);
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::BindAsset(x, std::string_view("Text/a.txt"));
    // Six seconds pass the 5 s sweep, so the count of 1 shows that a sweep ran and spared a live
    // owner.
    StepSeconds(6.0f);
    EXPECT_EQ(a->references, 1) << "a named owner stays alive";
    ResourceMgr::DestroyOwner("x");
    // Destroying a named owner releases at once, with no step or UpdateImmediate between.
    EXPECT_EQ(a->references, 0);
    EXPECT_NE(ResourceMgr::GetOwner("x", true), x);
    EXPECT_EQ(ResourceMgr::GetOwner("", true), nullptr);
}

// The packer's own manifest: each asset is found by its path without its extension, the address
// the default group holds, as well as by its path.
TEST_F(ResourceFacadeTest, PackagedAssetsAreFoundByTheirAddressInTheDefaultGroup) {
    PackBundles("source s\nbundle text\nText\nbundle prefabs\nPrefabs\n");
    std::shared_ptr<BundleManifest> manifest = BundleManifest::CreateFromFile(ContentDir() + "/AssetBundles/s");
    ASSERT_NE(manifest, nullptr);
    for (auto& [name, data] : manifest->Datas()) data->bundleInPack = true;
    // Replaces the manifest set up by the fixture, so the lookups below rest on what the packer
    // wrote.
    BundleManager::SetManifest(manifest);
    ASSERT_EQ(BundleManifest::AddressGroup(), "");

    EXPECT_TRUE(ResourceMgr::Exists("Text/a"));
    EXPECT_EQ(ResourceMgr::LoadText("Text/a"), "alpha");
    EXPECT_EQ(ResourceMgr::LoadText("Text/a.txt"), "alpha");
    EXPECT_EQ(Handle("Text/a"), Handle("Text/a.txt")) << "one handle for the address and the path";
    Host::GameObject* coin = ResourceMgr::LoadGameObject("Prefabs/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin(Clone)");
    EXPECT_FALSE(ResourceMgr::Exists("Text/b"));
}

TEST_F(ResourceFacadeTest, RootPathLoadTypeAndEvents) {
    int raised = 0;
    ResourceMgr::RootPathChanged().Add(this, [&](const std::optional<std::string>& v) {
        ++raised;
        EXPECT_EQ(v, std::optional<std::string>("https://cdn.example/r"));
    });
    ResourceMgr::SetRootPath("https://cdn.example/r");
    // Setting the same value again is neither raised nor logged, so both counts stay at 1.
    ResourceMgr::SetRootPath("https://cdn.example/r");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(logs().Count("Set resource root path: https://cdn.example/r"), 1);
    EXPECT_EQ(ResourceMgr::RootPath(), std::optional<std::string>("https://cdn.example/r"));
    // The handler captures the local `raised`, so it must not outlive this test.
    ResourceMgr::RootPathChanged().RemoveAll(this);

    ResourceMgr::SetLoadType(AssetType::LocalAsset);
    // Asking for LocalAsset leaves the load type at RemoteBundle.
    EXPECT_EQ(ResourceMgr::LoadType(), AssetType::RemoteBundle);
    EXPECT_FALSE(ResourceMgr::Exists(""));
    EXPECT_TRUE(ResourceMgr::Exists("Text/a.txt"));

    // Subscribers from four threads while the main thread raises: nobody is lost.
    std::atomic<int> calls = 0;
    std::vector<std::thread> threads;
    constexpr int kEach = 50;
    // Only the addresses are used: each element is a distinct subscriber key, and the values are
    // never read.
    int keys[4][kEach];
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                ResourceMgr::AssetDownloaded().Add(&keys[t][i], [&](const std::string&, float, std::uint64_t) { ++calls; });
                ResourceMgr::ManifestPulled().Add(&keys[t][i], [](const auto&) {});
                ResourceMgr::RootPathChanged().Add(&keys[t][i], [](const auto&) {});
            }
        });
    for (int i = 0; i < 200; ++i) ResourceMgr::TraceAssetDownload("u", 1.0f, 1);
    for (auto& t : threads) t.join();
    // How many handlers the racing raises reached depends on timing, so the count restarts after
    // the joins. One more raise must then reach all 4 * 50 = 200 subscribers.
    calls = 0;
    ResourceMgr::TraceAssetDownload("u", 1.0f, 1);
    EXPECT_EQ(calls, 4 * kEach);
    for (auto& row : keys)
        for (int& key : row) {
            // The handlers capture the local `calls`, so each key is removed before it goes out of
            // scope.
            ResourceMgr::AssetDownloaded().RemoveAll(&key);
            ResourceMgr::ManifestPulled().RemoveAll(&key);
            ResourceMgr::RootPathChanged().RemoveAll(&key);
        }
    EXPECT_TRUE(ResourceMgr::AssetDownloaded().Empty());
}

}  // namespace
