/*
 * Checks typed asset loads through ResourceMgr end to end: at once, with a callback, as an awaited
 * task, into an image, and through references and requests. The fixture writes small content
 * files, packs them into bundles and installs a manifest, so a load runs from path to bundle to
 * asset, and for a template on to a new instance. Loads across frames need the loop to be stepped,
 * so a test starts them, steps until the results are in and then checks. Reference counts add up
 * over a whole test, so adding or removing a load changes the numbers expected further down.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/assets/TextAsset.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Material.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/ui/Image.h"
#include "resources/Runtime/AssetLoadRequest.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/AssetRef.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/NameMap.h"
#include "resources/Runtime/HookSpriteTextures.h"
#include "resources/Runtime/ImageLoadSessionManager.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/Utility/StringExtentions.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;

// Adds nothing to Behaviour; the request test needs a component of some kind on which to start
// coroutines.
class Runner : public Host::Behaviour {};

// The order of the two sprites matters: a plain sprite load of such a sheet gives the first, x,
// while y has to be asked for by name.
constexpr const char* kSheet = R"({"asset": "Host.Texture2D", "fields": {}, "sprites": [{"name": "x"}, {"name": "y"}]})";

// A text, a template, a material and four sprite sheets, each in a bundle of its own, so that a
// load across frames waits for its bundle.
class TypedLoadTest : public Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        WriteContent("Text/a.txt", "alpha");
        WriteContent("Prefabs/Coin.json", R"({"template": {"name": "Coin"}})");
        WriteContent("Mat/m.json", R"({"asset": "Host.Material", "fields": {"shader": "Unlit/Color"}})");
        // The same sheet under four paths gives four separate handles, so a test can tell by
        // handle or by count which of them was loaded.
        for (const char* name : {"Sheet", "Icon", "Other", "Fast"}) WriteContent(std::string("Art/") + name + ".json", kSheet);
        // Each "bundle" line names a bundle, and the line after it gives its content, a folder or
        // a single file.
        PackBundles(
            "bundle text\nText\nbundle prefabs\nPrefabs\nbundle mat\nMat\nbundle sheet\nArt/Sheet.json\n"
            "bundle icon\nArt/Icon.json\nbundle other\nArt/Other.json\nbundle fast\nArt/Fast.json\n");
        // The first list names the bundles, the second maps an asset path to its bundle. The
        // bundle gone is declared but never packed, and Lost/l.json is never written, so the
        // manifest knows that path but there is nothing to load; the tests use it as their failing
        // asset.
        UseManifest({{"text"}, {"prefabs"}, {"mat"}, {"sheet"}, {"icon"}, {"other"}, {"fast"}, {"gone"}},
                    {{"Text/a.txt", "text"},
                     {"Prefabs/Coin.json", "prefabs"},
                     {"Mat/m.json", "mat"},
                     {"Art/Sheet.json", "sheet"},
                     {"Art/Icon.json", "icon"},
                     {"Art/Other.json", "other"},
                     {"Art/Fast.json", "fast"},
                     {"Lost/l.json", "gone"}});
    }
    std::shared_ptr<Asset> Handle(std::string_view path) { return AssetManager::FindAsset(path); }
    // Counts live instances by exact name. Destroyed objects are skipped, since the world's list
    // may still hold them.
    int Clones(const std::string& name) {
        int count = 0;
        for (Host::GameObject* go : world().AllObjects())
            if (!go->IsDestroyed() && go->name() == name) ++count;
        return count;
    }
    Host::Image* NewImage(const std::string& name) { return Create(name)->AddComponent<Host::Image>(); }
};

TEST_F(TypedLoadTest, TheResultRuleInEveryForm) {
    // Across frames: the callback form and the task, for a template, a sprite asked as a texture
    // and a missing asset (called back with null).
    std::vector<Host::GameObject*> instances;
    std::shared_ptr<Host::Sprite> icon;
    std::shared_ptr<Host::Texture2D> iconTexture;
    int missing = 0;
    const auto handle = ResourceMgr::LoadResourceAsync<Host::GameObject>(
        "Prefabs/Coin.json", [&](Host::GameObject* instance) { instances.push_back(instance); });
    // The call returns the very handle the manager keeps for the path, so its count can be read
    // from either.
    EXPECT_EQ(handle, Handle("Prefabs/Coin.json"));
    ResourceMgr::LoadResourceAsync<Host::Sprite>("Art/Icon.json", [&](std::shared_ptr<Host::Sprite> s) { icon = s; });
    ResourceMgr::LoadResourceAsync<Host::Texture2D>("Art/Icon.json",
                                                    [&](std::shared_ptr<Host::Texture2D> t) { iconTexture = t; });
    // The null check sits inside the callback and missing counts the calls, so the wait below
    // cannot end before the failure was reported.
    ResourceMgr::LoadResourceAsync<Host::TextAsset>("Lost/l.json", [&](std::shared_ptr<Host::TextAsset> text) {
        EXPECT_EQ(text, nullptr);
        ++missing;
    });
    // A path with no callback gives the task form; its result comes back from Run.
    auto awaited = ResourceMgr::LoadResourceAsync<Host::GameObject>(std::string("Prefabs/Coin.json"));
    EXPECT_TRUE(instances.empty() && !icon) << "called back once loaded, in a later frame";
    Host::GameObject* fromTask = Run(std::move(awaited));
    // Run ends with the awaited task, which says nothing about the callback loads, so those are
    // waited for separately.
    StepUntil([&] { return missing == 1 && instances.size() == 1 && iconTexture; });
    // Two requests for one template that are pending together still give two different instances.
    EXPECT_TRUE(instances[0] && fromTask && fromTask != instances[0]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(iconTexture, icon->texture());

    // Synchronous: a template asked as a scene object is a new instance each time, never the
    // template; a sprite asked as a texture is its texture; any other type is null.
    Host::GameObject* first = ResourceMgr::LoadResource<Host::GameObject>("Prefabs/Coin.json");
    Host::GameObject* second = ResourceMgr::LoadResource<Host::GameObject>("Prefabs/Coin.json");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(ResourceMgr::LoadResource<Host::TextAsset>("Prefabs/Coin.json"), nullptr);
    EXPECT_EQ(ResourceMgr::LoadResource<Host::Sprite>("Art/Icon.json"), icon);
    EXPECT_EQ(ResourceMgr::LoadResource<Host::Texture2D>("Art/Icon.json"), icon->texture());
    EXPECT_EQ(ResourceMgr::LoadTexture("Art/Icon.json"), icon->texture());
    EXPECT_EQ(ResourceMgr::LoadResource<Host::Material>("Art/Icon.json"), nullptr) << "no type error";
    const auto material = ResourceMgr::LoadMaterial("Mat/m.json");
    ASSERT_NE(material, nullptr);
    ResourceMgr::FixAssetInEditor(material.get());
    EXPECT_EQ(material->shaderName(), "Unlit/Color");
    ResourceMgr::FixAssetInEditor(first);
    // One instance from the callback, one from the task and two from the synchronous loads: 1 + 1
    // + 2 = 4.
    EXPECT_EQ(Clones("Coin(Clone)"), 4);
    // The four instances hold one reference each, and the TextAsset request that returned null
    // holds the fifth: 4 + 1 = 5.
    EXPECT_EQ(Handle("Prefabs/Coin.json")->references, 5) << "the load of another type kept its reference too";

    // An empty path: null at once, one line, never a callback.
    bool called = false;
    EXPECT_EQ(ResourceMgr::LoadResourceAsync<Host::Sprite>("", [&](auto) { called = true; }), nullptr);
    // The task form reports the empty path as well, so the log count below is 1 + 1 = 2.
    auto empty = ResourceMgr::LoadResourceAsync<Host::Sprite>(std::string());
    EXPECT_EQ(Run(std::move(empty)), nullptr);
    // These frames give a late callback the chance to run; without them, called being false would
    // prove little.
    Step(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(logs().Count("Failed to load Sprite, empty asset path", Host::LogType::Error), 2);
}

TEST_F(TypedLoadTest, CallbackSpritesAndWaitsWithoutAlwaysInvoke) {
    Host::GameObject* owner = Create("Owner");
    std::vector<std::shared_ptr<Host::Sprite>> got;
    // Synchronous mode calls back before returning; the owner form binds the path.
    ResourceMgr::LoadSprite(owner, "Art/Icon.json", [&](std::shared_ptr<Host::Sprite> s) { got.push_back(s); }, false);
    // No frame has passed yet, so this holds only if the callback ran inside the call. It also
    // guards the index below.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->name(), "x");
    // A failed load is a line and no callback, with no fallback sprite.
    ResourceMgr::LoadSprite("Lost/l.json", [&](std::shared_ptr<Host::Sprite> s) { got.push_back(s); });
    // With no callback to wait for, the error line marks the end of the load; got must then still
    // hold just the first sprite.
    StepUntil([&] { return logs().Contains("Failed to load Sprite: Lost/l.json"); });
    EXPECT_EQ(got.size(), 1u);
    world().DestroyImmediate(owner);
    // The reference bound to the destroyed owner is given back by the time this update ends, so
    // the count is read after it and goes from 1 to 0.
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(Handle("Art/Icon.json")->references, 0) << "released with its owner";

    // With alwaysInvoke a failure reaches the callback too.
    int nulls = 0;
    // The load itself is started without a callback and its handle passed on, so it is the wait
    // that calls back.
    auto always = ResourceMgr::WaitForAssetLoaded<Host::Sprite>(
        "Lost/l.json", ResourceMgr::LoadAsset<Host::Sprite>("Lost/l.json", nullptr),
        [&](std::shared_ptr<Host::Sprite> s) { nulls += s == nullptr; }, true, true);
    EXPECT_EQ(Run(std::move(always)), nullptr);
    // Only null results add to nulls, so 1 means one call with null; a call with a sprite would
    // leave it at 0.
    EXPECT_EQ(nulls, 1);
}

TEST_F(TypedLoadTest, AnImageShowsOnlyItsLatestRequest) {
    // Kept for the identity checks further down, where the image must show this very sprite. It
    // also holds a reference on the Fast handle from the start.
    const auto fast = ResourceMgr::LoadResource<Host::Sprite>("Art/Fast.json");
    // Two requests for one image (at once, or across frames); the sprites it showed, in order:
    // the later request wins whichever load ends first, and a stale one never shows.
    struct Case {
        const char* first;
        bool firstAsync;
        const char* second;
        bool secondAsync;
        std::vector<std::string> shown;
    };
    // In the first row Other is still loading when Fast shows at once, so Other must be dropped
    // when it ends. In the second Fast is already on the image when Other is asked for, so both
    // appear in order. In the third both are pending, and Sheet must not appear even for a frame.
    const std::vector<Case> cases = {
        {"Art/Other.json", true, "Art/Fast.json", false, {"Art/Fast.json"}},
        {"Art/Fast.json", false, "Art/Other.json", true, {"Art/Fast.json", "Art/Other.json"}},
        {"Art/Sheet.json", true, "Art/Other.json", true, {"Art/Other.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        Host::Image* image = NewImage("Image");
        std::vector<std::string> shown;
        // Notes which of the two sprites the image shows now, by comparing it with the asset on
        // each handle. A path is added only when it differs from the last one noted, so repeated
        // looks at an unchanged image leave one entry.
        const auto look = [&] {
            for (const char* path : {c.first, c.second}) {
                const auto handle = Handle(path);
                if (image->sprite() && handle && handle->asset.get() == image->sprite().get() &&
                    (shown.empty() || shown.back() != path))
                    shown.push_back(path);
            }
        };
        ResourceMgr::LoadImage(image, c.first, c.firstAsync, false);
        // Catches a sprite shown at once, before the second request can replace it; in the second
        // row this is where Fast is noted.
        look();
        ResourceMgr::LoadImage(image, c.second, c.secondAsync, false);
        // Looking inside the condition samples the image at every poll, so a stale sprite shown
        // only briefly is caught too. The wait ends when neither handle has work left.
        StepUntil([&] {
            look();
            return !Handle(c.first)->MoveNext() && !Handle(c.second)->MoveNext();
        });
        // A handle may finish before the image has been given its sprite, so a few more frames are
        // sampled.
        for (int i = 0; i < 3; ++i) {
            Step();
            look();
        }
        EXPECT_EQ(shown, c.shown);
        // The session record of this image stays behind for now; the session count further down
        // relies on Collect to drop it.
        world().DestroyImmediate(image->gameObject());
    }

    // The lines, and a sprite that fails leaves the image as it was.
    ResourceMgr::LoadImage(nullptr, "Art/Fast.json");
    ResourceMgr::LoadImage(Create("Owner"), nullptr, "Art/Fast.json");
    Host::Image* image = NewImage("Image");
    ResourceMgr::LoadImage(image, "");
    // One line comes from the plain form and one from the owner form. The empty path gives its own
    // line instead, so it does not add to this count.
    EXPECT_EQ(logs().Count("Null target image.", Host::LogType::Error), 2);
    EXPECT_EQ(logs().Count("[LoadImage]: Asset path is null or empty.", Host::LogType::Error), 1);
    // The owner form binds the path it loaded.
    Host::GameObject* owner = Create("Owner");
    ResourceMgr::LoadImage(owner, image, "Art/Fast.json", false);
    EXPECT_EQ(image->sprite(), fast);
    // Taken after the owner's load, so it includes that reference. Destroying the owner must take
    // off exactly one, whatever the earlier loads left.
    const int before = Handle("Art/Fast.json")->references;
    world().DestroyImmediate(owner);
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(Handle("Art/Fast.json")->references, before - 1);
    // Puts a known sprite in place, so that the comparison after the failed load proves the image
    // was left alone.
    image->SetSprite(fast);
    ResourceMgr::LoadImage(image, "Lost/l.json", false);
    EXPECT_TRUE(logs().Contains("Failed to load Sprite: Lost/l.json", Host::LogType::Error));
    EXPECT_EQ(image->sprite(), fast);

    // The image goes while its sprite loads; the owner sweep then drops its record.
    ResourceMgr::Collect();
    EXPECT_EQ(ImageLoadSessionManager::SessionCount(), 1u) << "the records of the images destroyed above went";
    ResourceMgr::LoadImage(image, "Art/Icon.json", true, false);
    // Destroyed before any frame passes, so the load ends with no image to show its sprite in,
    // which the awaited error line reports.
    world().DestroyImmediate(image->gameObject());
    StepUntil([&] { return logs().Contains("Null target image. when LoadAsset :Art/Icon.json", Host::LogType::Error); });
    EXPECT_EQ(ImageLoadSessionManager::SessionCount(), 1u);
    ResourceMgr::Collect();
    EXPECT_EQ(ImageLoadSessionManager::SessionCount(), 0u);
}

TEST_F(TypedLoadTest, SheetsAndTemplatesWithTheirCallbacks) {
    Host::GameObject* owner = Create("Owner");
    EXPECT_EQ(ResourceMgr::LoadSpriteFromSpriteSheet("Art/Sheet.json", "y")->name(), "y");
    EXPECT_EQ(ResourceMgr::LoadSpriteFromSpriteSheet(owner, "Art/Sheet.json", "x")->name(), "x");
    EXPECT_EQ(ResourceMgr::LoadSpriteFromSpriteSheet("Lost/l.json", "y"), nullptr);
    std::map<std::string, std::string> sheets;  // path/name -> sprite name, or "null"
    // One function serves three loads that may end in any order. The key tells them apart, and
    // null is stored as text so that a failure still makes an entry.
    const auto record = [&](const std::string& path, const std::string& name, const std::shared_ptr<Host::Sprite>& s) {
        sheets[path + "/" + name] = s ? s->name() : "null";
    };
    ResourceMgr::LoadSpriteFromSpriteSheetAsync("Art/Sheet.json", "y", record);
    ResourceMgr::LoadSpriteFromSpriteSheetAsync(owner, "Art/Sheet.json", "x", record);
    ResourceMgr::LoadSpriteFromSpriteSheetAsync("Lost/l.json", "y", record);
    auto awaited = ResourceMgr::LoadSpriteFromSpriteSheetAsync(std::string("Art/Sheet.json"), std::string("x"));
    EXPECT_EQ(Run(std::move(awaited))->name(), "x");
    StepUntil([&] { return sheets.size() == 3; });
    EXPECT_EQ(sheets, (std::map<std::string, std::string>{
                          {"Art/Sheet.json/y", "y"}, {"Art/Sheet.json/x", "x"}, {"Lost/l.json/y", "null"}}));
    // Two synchronous loads, two with a callback and one awaited: 2 + 2 + 1 = 5. The owner was
    // given in one of each pair, so 5 - 2 = 3 remain after it is destroyed.
    EXPECT_EQ(Handle("Art/Sheet.json")->references, 5);
    world().DestroyImmediate(owner);
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(Handle("Art/Sheet.json")->references, 3) << "the owner's two loads went with it";

    // Templates across frames: each instance bound to the path, a failure called back with null,
    // an empty path a line and nothing else.
    std::vector<std::pair<std::string, Host::GameObject*>> over;
    const auto collect = [&](const std::string& path, Host::GameObject* go) { over.emplace_back(path, go); };
    EXPECT_EQ(ResourceMgr::LoadGameObjectAsync("", collect), nullptr);
    EXPECT_TRUE(logs().Contains("Failed to load GameObject, empty asset path", Host::LogType::Error));
    EXPECT_NE(ResourceMgr::LoadGameObjectAsync("Prefabs/Coin.json", collect), nullptr);
    ResourceMgr::LoadGameObjectAsync("Lost/l.json", collect);
    auto task = ResourceMgr::LoadGameObjectAsync(std::string("Prefabs/Coin.json"));
    Host::GameObject* fromTask = Run(std::move(task));
    StepUntil([&] { return over.size() == 2; });
    ASSERT_NE(fromTask, nullptr);
    std::map<std::string, bool> seen;
    // Reduces the list to path and success, since the order of the results is not fixed. A
    // callback for the empty path would add a key of its own and fail the comparison.
    for (const auto& [path, go] : over) seen[path] = go != nullptr;
    EXPECT_EQ(seen, (std::map<std::string, bool>{{"Prefabs/Coin.json", true}, {"Lost/l.json", false}}));
    // Holding the handle itself lets the counts before and after the release be read from one
    // object.
    const auto coin = Handle("Prefabs/Coin.json");
    EXPECT_EQ(coin->references, 2);
    world().DestroyImmediate(fromTask);
    // The entry of the failed load has a null object, which must not be passed on for destruction.
    for (const auto& [path, go] : over)
        if (go) world().DestroyImmediate(go);
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(coin->references, 0) << "each instance held its own reference";
}

TEST_F(TypedLoadTest, ReferencesAndLoadRequests) {
    AssetRef unknown;
    // The manifest does not list this path. For a sprite, the plain form then gives the default
    // sprite instead of null.
    unknown.assetPath = "Nowhere/n.png";
    EXPECT_EQ(unknown.Resolve<Host::Sprite>(), ResourceMgr::DefaultSprite());
    // Counted after the first Resolve, which may have added a handle of its own, so that only the
    // next call is measured.
    const std::size_t handles = ResourceMgr::AssetCount();
    EXPECT_EQ(unknown.Resolve<Host::Sprite>(AssetRef::Resolver<Host::Sprite>{}), nullptr);
    EXPECT_EQ(ResourceMgr::AssetCount(), handles) << "nothing loaded without a resolver";
    Host::GameObject* owner = Create("Owner");
    TextureRef texture;
    texture.assetPath = "Art/Icon.json";
    std::string asked;
    // A given resolver takes the place of the load: it receives the stored path and the owner, and
    // its null is what Resolve returns.
    EXPECT_EQ(texture.Resolve<Host::Texture2D>(
                  [&](const std::string& path, Host::Object* o) {
                      asked = path + (o == owner ? " for the owner" : "");
                      return nullptr;
                  },
                  owner),
              nullptr);
    EXPECT_EQ(asked, "Art/Icon.json for the owner");
    ASSERT_NE(texture.Resolve<Host::Texture2D>(owner), nullptr);
    world().DestroyImmediate(owner);
    ResourceMgr::UpdateImmediate();
    EXPECT_EQ(Handle("Art/Icon.json")->references, 0) << "bound to its owner";

    // A request across frames gives the one instance the load made.
    auto* runner = Create("Runner")->AddComponent<Runner>();
    auto request = Qor::AssetLoadRequest<Host::GameObject>::Get("Prefabs/Coin.json", runner->gameObject());
    runner->StartCoroutine(request->LoadAsync());
    // The object is filled in by the coroutine, so it is polled until it appears.
    StepUntil([&] { return request->Object() != nullptr; });
    EXPECT_EQ(request->Object()->name(), "Coin(Clone)");
    // Object was read several times by now; a second clone would mean that reading it creates
    // instances.
    EXPECT_EQ(Clones("Coin(Clone)"), 1);
    EXPECT_EQ(request->asset(), Handle("Prefabs/Coin.json"));
    auto text = Qor::AssetLoadRequest<Host::TextAsset>::Get("Text/a.txt", nullptr);
    EXPECT_EQ(text->Load()->text(), "alpha");
    EXPECT_EQ(text->Object(), nullptr) << "Load leaves Object alone";
    // With an empty path the request has no asset, and running its coroutine must not change that.
    auto none = Qor::AssetLoadRequest<Host::TextAsset>::Get("", nullptr);
    runner->StartCoroutine(none->LoadAsync());
    Step();
    EXPECT_EQ(none->asset(), nullptr);
}

TEST_F(TypedLoadTest, FrontPropertiesAndHelpers) {
    // Text helpers: the first occurrence only, whatever its case.
    const std::vector<std::array<const char*, 4>> replaces = {
        {"Assets/RES/a/res/b", "res/", "X/", "Assets/X/a/res/b"},
        {"abc", "zz", "y", "abc"},
        {"", "a", "b", ""},
        {"ÄBC äbc", "äb", "-", "-C äbc"},
    };
    // In the first row the match is RES/ at index 7, so only that becomes X/ and the later res/
    // stays. In the last, ÄB matches äb, so case is ignored outside ASCII too, and the rest of the
    // text keeps its own case.
    for (const auto& [str, oldValue, newValue, expected] : replaces)
        EXPECT_EQ(StringExtentions::ReplaceIgnoreCase(str, oldValue, newValue), expected) << str;

    NameMap<int> to, from;
    to.Add("a", 1);
    to.Add("b", 2);
    from.Add("b", 20);
    from.Add("c", 30);
    // Entries go from the first map into the second: b changes from 2 to 20, c is added with 30,
    // and a stays because from has no such key.
    BundleManifest::MergeDictionaryByKey(from, to);
    std::vector<std::pair<std::string, int>> merged(to.begin(), to.end());
    EXPECT_EQ(merged, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 20}, {"c", 30}}));

    // The front's properties are the asset manager's and the bundle manager's.
    EXPECT_EQ(&ResourceMgr::GenericOnLoaded(), &AssetManager::GenericOnLoaded());
    EXPECT_EQ(&ResourceMgr::OnUpdate(), &AssetMgrProxy::OnUpdate());
    EXPECT_EQ(&ResourceMgr::AllAssets(), &AssetManager::AllAssets());
    EXPECT_FALSE(ResourceMgr::GenericLoad());
    int hooked = 0;
    // The hook captures a local by reference, so it has to be taken out before the test ends. The
    // same goes for the listener added below, which is stored under this so that RemoveAll can
    // find it.
    ResourceMgr::SetGenericLoad([&](const std::string&, std::type_index, bool, int) { ++hooked; });
    EXPECT_TRUE(ResourceMgr::GenericLoad());
    std::vector<std::string> loaded;
    ResourceMgr::GenericOnLoaded().Add(this, [&](const std::string& path) { loaded.push_back(path); });
    ResourceMgr::LoadResource<Host::TextAsset>("Text/a.txt");
    ResourceMgr::GenericOnLoaded().RemoveAll(this);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"Text/a.txt"}) << "a synchronous load raises the after-load event";
    ResourceMgr::SetGenericLoad(nullptr);
    // The variant is shared static state, so the old value is kept and put back after the check.
    const std::string variant = ResourceMgr::UsingVariant();
    ResourceMgr::SetUsingVariant("hd");
    EXPECT_EQ(BundleManager::UsingVariant(), "hd");
    ResourceMgr::SetUsingVariant(variant);
    EXPECT_FALSE(ResourceMgr::CaseSensitive());
    ResourceMgr::Refresh();

    // The holder keeps the textures of the sprites of every image under it, inactive ones too.
    Host::GameObject* root = Create("Root");
    Host::GameObject* child = CreateChild("Child", root);
    const auto sprite = ResourceMgr::LoadResource<Host::Sprite>("Art/Icon.json");
    root->AddComponent<Host::Image>()->SetSprite(sprite);
    child->AddComponent<Host::Image>()->SetSprite(sprite);
    // An image without a sprite has no texture to give, so the total below is 2, from root and
    // child. Both show the same sprite, so a texture is kept once for each image that uses it.
    CreateChild("Empty", child)->AddComponent<Host::Image>();
    child->SetActive(false);
    // Added last, because the textures are checked right after AddComponent with no frame between,
    // so the hierarchy must be complete by then.
    auto* hook = root->AddComponent<HookSpriteTextures>();
    EXPECT_EQ(hook->textures.size(), 2u);
    EXPECT_EQ(hook->textures[0], sprite->texture());
}

}  // namespace
