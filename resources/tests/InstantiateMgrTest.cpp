/*
 * Checks how objects come into being and go again on top of loaded assets: instances spread over
 * frames, a cache that parks what is given back, load requests, atlases loaded on demand and the
 * scene unload routine. SetUp writes a small set of content, packs it into bundles and publishes a
 * manifest that also names one bundle that does not exist. Tests that use the instantiation queue
 * get it through Queue(), which must write the settings before the queue is first used. Time spent
 * instantiating is simulated with a clock that moves when a callback advances it. Reference counts
 * on the asset handles show who still holds what.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Utils/FrameworkHooks.h"
#include "host/assets/Memory.h"
#include "host/assets/Template.h"
#include "host/assets/TextAsset.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Sprite.h"
#include "host/render/SpriteAtlas.h"
#include "host/render/SpriteAtlasManager.h"
#include "host/testing/ManualClock.h"
#include "resources/Runtime/AssetLoadRequest.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/InstantiateMgr.h"
#include "resources/Runtime/ResourceCache.h"
#include "resources/Runtime/ResourceSettings.h"
#include "resources/Runtime/SpriteAtlasLoader.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::InstantiateMgr;
using Qor::ResourceCache;

// Has no behaviour of its own; it is there because a coroutine needs a component to run on.
class Runner : public Host::Behaviour {};

// A template, a text, a sprite packed into the atlas "UI" of another bundle, a scene, and the
// framework's heartbeat with the host's clock held still.
class InstantiateMgrTest : public Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        // Needs the host from the base SetUp, and has to be repeated whenever a test restarts that
        // host.
        Qor::FrameworkHooks::Install();
        WriteContent("Resources/ResourceSettings.json",
                     R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {}})");
        WriteContent("Prefabs/Coin.json", R"({"template": {"name": "Coin"}})");
        WriteContent("Text/a.txt", "alpha");
        WriteContent("Art/Tex.json", R"({"asset": "Host.Texture2D", "fields": {"width": 8, "height": 8}})");
        // The sprite names its atlas by the tag "UI" only, and the atlas lives in another bundle.
        // Loading the sprite therefore raises a request that someone has to answer.
        WriteContent("Art/Coin.json",
                     R"({"asset": "Host.Sprite", "fields": {"texture": {"asset": "Art/Tex.json"}, "atlasTag": "UI"}})");
        WriteContent(
            "Atlas/UI.json",
            R"({"asset": "Host.SpriteAtlas", "fields": {"tag": "UI", "packedSprites": [{"asset": "Art/Coin.json"}]}})");
        WriteContent("Levels/One.json", R"({"objects": [{"name": "Hero"}]})");
        // Packing reads the content written above, so it comes after all of it. The scene is
        // packed through a "scenes" line, apart from the asset bundles.
        PackBundles(
            "bundle prefabs\nPrefabs\nbundle text\nText\nbundle art\nArt\nbundle atlas\nAtlas\n"
            "scenes levels\nLevels\n");
        // "gone" is listed here but was not packed: the manifest can resolve its asset, yet
        // loading it fails.
        UseManifest({{"prefabs"}, {"text"}, {"art"}, {"atlas"}, {"levels"}, {"gone"}},
                    {{"Prefabs/Coin.json", "prefabs"},
                     {"Text/a.txt", "text"},
                     {"Art/Tex.json", "art"},
                     {"Art/Coin.json", "art"},
                     {"Atlas/UI.json", "atlas"},
                     {"Levels/One.json", "levels"},
                     {"Gone/Lost.json", "gone"}},
                    [](BundleDatas& datas) {
                        datas.Atlases.Add("UI", "Atlas/UI.json");
                        // A tag the manifest can turn into a path whose bundle is missing, as
                        // opposed to a tag it does not know at all.
                        datas.Atlases.Add("Lost", "Gone/Lost.json");
                    });
        runner_ = Create("Runner")->AddComponent<Runner>();
    }
    void TearDown() override {
        // The loader hooks a static event, so it is removed before the handles and bundles go.
        // This also runs after tests that did not call Init.
        Qor::SpriteAtlasLoader::DeInit();
        HandleFixture::TearDown();
    }
    // The settings the queue reads when it is first used on this host.
    InstantiateMgr& Queue(bool frameInstantiate, float instantiateTime = 6.0f) {
        auto settings = ResourceSettings::Get();
        settings->frameInstantiate = frameInstantiate;
        settings->instantiateTime = instantiateTime;
        return *InstantiateMgr::Instance();
    }
    // Built straight from JSON without a bundle or a handle, which keeps the queue tests
    // independent of loading.
    std::shared_ptr<Host::Template> Template(const std::string& name) {
        return std::make_shared<Host::Template>(nlohmann::json{{"name", name}});
    }
    std::shared_ptr<Asset> Handle(std::string_view path) { return AssetManager::FindAsset(path); }
    // The local routine and the one handed to the runner share their state, so the local one shows
    // when the coroutine has ended. The assertion leaves this helper only, not the calling test.
    void RunRoutine(Host::Routine routine) {
        runner_->StartCoroutine(routine);
        ASSERT_TRUE(StepUntil([&] { return routine.IsDone(); }));
    }
    int Count(const std::string& name) {
        int n = 0;
        // IsAlive is asked first, so name() is not called on an object that has been destroyed.
        for (const Host::GameObject* go : world().AllObjects()) n += Host::IsAlive(go) && go->name() == name;
        return n;
    }

    // As a fixture member it exists before SetUp and until after TearDown, so time stands still
    // for the whole test.
    Host::Testing::ManualClock clock_;
    Runner* runner_ = nullptr;
};

TEST_F(InstantiateMgrTest, WithoutSpreadingAnInstanceComesBeforeAddReturns) {
    InstantiateMgr& queue = Queue(false);
    Host::GameObject* called = nullptr;
    auto add = queue.Add(
        Template("A"), [&](Host::GameObject* go) { called = go; }, true, 3);
    // No frame has been stepped: with spreading off the instance, the callback and the result all
    // arrive inside Add, and the priority has nothing to order.
    ASSERT_TRUE(add.IsCompleted());
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(add.Result(), called);
    EXPECT_EQ(called->name(), "A(Clone)");
    EXPECT_EQ(queue.PendingCount(), 0);
}

TEST_F(InstantiateMgrTest, AMissingOrDestroyedTemplateGivesNoneAndNoCallback) {
    for (bool frameInstantiate : {false, true}) {
        SCOPED_TRACE(frameInstantiate);
        // The queue took its settings in the first pass, so changing them needs a fresh host, and
        // a fresh host needs the hooks again.
        if (frameInstantiate) RestartHost(), Qor::FrameworkHooks::Install();
        InstantiateMgr& queue = Queue(frameInstantiate);
        auto gone = Template("Gone");
        world().DestroyImmediate(gone.get());
        int calls = 0;
        // Two ways to have no template: a pointer that is set but whose object is destroyed, and a
        // null pointer. A plain null check would miss the first.
        for (auto original : {gone, std::shared_ptr<Host::Template>()}) {
            auto add = queue.Add(original, [&](Host::GameObject*) { ++calls; });
            // Completed at once even with spreading on; the frame below then shows that nothing
            // was queued behind it.
            ASSERT_TRUE(add.IsCompleted());
            EXPECT_EQ(add.Result(), nullptr);
        }
        Step();
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(InstantiateMgrTest, SpreadTasksGoByPriorityWithinTheFrameBudget) {
    InstantiateMgr& queue = Queue(true, 6.0f);
    // `frames` is cumulative: each entry is the whole list of finished priorities after that
    // frame, not just the ones added by it.
    struct Case {
        std::vector<int> priorities;
        int cost;  // ms per instantiation
        std::vector<std::vector<int>> frames;
    };
    const Case cases[] = {
        // 4 ms after the 5, 8 ms after the 1: over the 6 ms budget, so the 0 waits a frame.
        {{0, 5, 1}, 4, {{5, 1}, {5, 1, 0}}},
        // A task over the budget alone still finishes, one per frame.
        {{2, 7}, 10, {{7}, {7, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<int> done;
        std::vector<Host::Task<Host::GameObject*>> adds;
        for (int priority : c.priorities)
            adds.push_back(queue.Add(
                Template("P" + std::to_string(priority)),
                [&, priority](Host::GameObject* go) {
                    // Priority is captured by value because the callbacks run after the loop that
                    // made them. The result of ASSERT_NE leaves the callback only.
                    ASSERT_NE(go, nullptr);
                    // This is what makes an instantiation cost time. The queue measures its budget
                    // on the held clock, so the outcome does not depend on the speed of the
                    // machine.
                    clock_.Advance(c.cost);
                    done.push_back(priority);
                },
                true, priority));
        EXPECT_TRUE(done.empty()) << "nothing before the frame";
        EXPECT_EQ(queue.PendingCount(), static_cast<int>(c.priorities.size()));
        for (const auto& expected : c.frames) {
            Step();
            EXPECT_EQ(done, expected);
        }
        Step();
        for (auto& add : adds) {
            ASSERT_TRUE(add.IsCompleted());
            ASSERT_NE(add.Result(), nullptr);
        }
        // `adds` keeps the order of the calls, not of the work: in the first case its front is
        // priority 0, the last to finish.
        EXPECT_EQ(adds.front().Result()->name(), "P" + std::to_string(c.priorities.front()) + "(Clone)");
    }

    // A failing callback fails its Add, and the next task still runs.
    auto failing = queue.Add(Template("F"), [](Host::GameObject*) { throw std::runtime_error("callback failed"); });
    bool next = false;
    // The priority of -1 puts this one behind the failing task, so it can only run if the
    // exception did not stop the queue.
    auto after = queue.Add(
        Template("N"), [&](Host::GameObject*) { next = true; }, true, -1);
    Step(2);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(next);
    EXPECT_TRUE(after.IsCompletedSuccessfully());
}

// Notes the order in which the cache calls its two hooks. It hides nothing of the base:
// construction, loading and parking work as in ResourceCache.
class RecordingCache : public ResourceCache {
public:
    using ResourceCache::ResourceCache;
    std::vector<std::string> calls;

protected:
    void OnCreateObject(Host::Object* object) override { calls.push_back("create " + Name(object)); }
    void OnReleaseObject(Host::Object* object) override { calls.push_back("release " + Name(object)); }

private:
    static std::string Name(Host::Object* object) { return object ? object->name() : "none"; }
};

TEST_F(InstantiateMgrTest, TheCacheParksGivenBackObjectsAndHandsThemOutAgain) {
    Queue(false);
    RecordingCache cache(1, "");
    ASSERT_NE(cache.Root(), nullptr);
    EXPECT_EQ(cache.Root()->name(), "ResourceCache");
    EXPECT_EQ(cache.Root()->transform()->position(), Host::Vector3(-100.0f, -100.0f, -100.0f));

    // A new instance, bound to its path; given back, it is parked under the root where it was.
    Host::GameObject* coin = cache.Load<Host::GameObject>("Prefabs/Coin.json");
    ASSERT_NE(coin, nullptr);
    // The live instance holds one reference on the handle it was made from.
    EXPECT_EQ(Handle("Prefabs/Coin.json")->references, 1);
    coin->transform()->SetLocalPosition(Host::Vector3(1.0f, 2.0f, 3.0f));
    // The refused call changes nothing: the object keeps its parent, and the list below holds a
    // single release, the one of the accepted call.
    EXPECT_FALSE(cache.Unload("", coin)) << "no path";
    EXPECT_EQ(coin->transform()->parent(), nullptr) << "left where it was";
    EXPECT_TRUE(cache.Unload("Prefabs/Coin.json", coin));
    EXPECT_EQ(coin->transform()->parent(), cache.Root()->transform());
    // The local position is kept while the parent changes, so with the root at -100 on each axis a
    // parked object sits elsewhere in the world.
    EXPECT_EQ(coin->transform()->localPosition(), Host::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cache.calls, (std::vector<std::string>{"create Coin(Clone)", "release Coin(Clone)"}));

    // A parked object comes back after 0.01 s, not at once.
    std::vector<Host::GameObject*> got;
    cache.LoadAsync<Host::GameObject>("Prefabs/Coin.json", [&](Host::GameObject* go) { got.push_back(go); });
    EXPECT_TRUE(got.empty());
    // 5 ms is still short of the 10 ms delay; the two steps of 20 ms after it pass it with room to
    // spare.
    Step(1, 0.005f);
    EXPECT_TRUE(got.empty());
    Step(2, 0.02f);
    EXPECT_EQ(got, (std::vector<Host::GameObject*>{coin}));

    // None parked: a load across frames, bound once it is there.
    cache.LoadAsync<Host::GameObject>("Prefabs/Coin.json", [&](Host::GameObject* go) { got.push_back(go); });
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
    ASSERT_NE(got[1], nullptr);
    EXPECT_NE(got[1], coin);
    // One reference for each of the two instances. The first coin's went neither away nor up while
    // it was parked and handed out again.
    EXPECT_EQ(Handle("Prefabs/Coin.json")->references, 2);

    // Assets park too; a full path refuses more than capacity + 1.
    const auto text = cache.Load<Host::TextAsset>("Text/a.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(cache.Unload("Text/a.txt", text));
    EXPECT_TRUE(cache.Unload("Text/a.txt", text));
    EXPECT_FALSE(cache.Unload("Text/a.txt", text));
    EXPECT_EQ(cache.Load<Host::TextAsset>("Text/a.txt"), text);
    // One text is still parked under this path, but it is not handed out as a sprite. The fresh
    // load fails too, as the file holds a text.
    EXPECT_EQ(cache.Load<Host::Sprite>("Text/a.txt"), nullptr) << "parked as another type: loaded anew, none";

    // Clear destroys what is parked; Destroy the root as well.
    EXPECT_TRUE(cache.Unload("Prefabs/Coin.json", got[1]));
    // These references notice when their object is destroyed; the raw pointers would simply
    // dangle. They are taken before Destroy for that reason.
    Host::Ref<Host::GameObject> parked(got[1]);
    Host::Ref<Host::GameObject> root(cache.Root());
    cache.Destroy();
    Step();
    EXPECT_FALSE(parked);
    EXPECT_FALSE(root);
}

TEST_F(InstantiateMgrTest, ALoadRequestTakesTheQueuesInstance) {
    // With spreading on, the request has to wait for the queue to make its instance, and must not
    // make one of its own besides.
    InstantiateMgr& queue = Queue(true);
    Host::GameObject* owner = Create("Owner");
    auto request = Qor::AssetLoadRequest<Host::GameObject>::Get("Prefabs/Coin.json", owner);
    RunRoutine(request->LoadAsync());
    Host::GameObject* instance = request->Object();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->name(), "Coin(Clone)");
    EXPECT_EQ(Count("Coin(Clone)"), 1) << "one instance, not two";
    EXPECT_EQ(queue.PendingCount(), 0);
    EXPECT_EQ(request->asset()->references, 1);
    // The reference hangs on the owner, not on the instance: destroying the owner is enough to
    // give it back. The update that follows does the bookkeeping without a frame being stepped.
    world().DestroyImmediate(owner);
    Qor::ResourceMgr::UpdateImmediate();
    EXPECT_EQ(request->asset()->references, 0) << "bound to the owner";

    // Other types: the asset as asked, else none; the synchronous form leaves Object() alone.
    auto text = Qor::AssetLoadRequest<Host::TextAsset>::Get("Text/a.txt", nullptr);
    RunRoutine(text->LoadAsync());
    ASSERT_NE(text->Object(), nullptr);
    EXPECT_EQ(text->Object()->text(), "alpha");
    auto wrong = Qor::AssetLoadRequest<Host::Sprite>::Get("Text/a.txt", nullptr);
    // A type that does not fit still lets the routine end; the caller learns of it from the null
    // Object().
    RunRoutine(wrong->LoadAsync());
    EXPECT_EQ(wrong->Object(), nullptr);
    auto now = Qor::AssetLoadRequest<Host::TextAsset>::Get("Text/a.txt", nullptr);
    // Load hands the asset back as its return value, so a caller of this form must not look in
    // Object().
    EXPECT_NE(now->Load(), nullptr);
    EXPECT_EQ(now->Object(), nullptr);
}

TEST_F(InstantiateMgrTest, AtlasRequestsLoadTheAtlasAndGiveTheReferenceBack) {
    Qor::SpriteAtlasLoader::Init();
    // Repeated on purpose: a second handler on the event would load an atlas twice for one
    // request.
    Qor::SpriteAtlasLoader::Init();
    EXPECT_EQ(Host::SpriteAtlasManager::atlasRequested().Count(), 1u) << "installed once";

    const auto coin = Qor::ResourceMgr::LoadResource<Host::Sprite>("Art/Coin.json");
    ASSERT_NE(coin, nullptr);
    // The load is synchronous and no frame is stepped, so the atlas request was answered before
    // LoadResource returned.
    ASSERT_NE(coin->atlas(), nullptr) << "the request loaded the atlas";
    EXPECT_EQ(coin->atlas()->tag(), "UI");
    ASSERT_NE(Handle("Atlas/UI.json"), nullptr);
    // Zero references but still found: the handle has not been unloaded yet, it is just no longer
    // held by the loader.
    EXPECT_EQ(Handle("Atlas/UI.json")->references, 0) << "the request's reference went back at once";
    EXPECT_FALSE(logs().Contains("[SpriteAtlasLoader]", Host::LogType::Error));

    // An atlas the manifest does not know, or whose bundle is missing: the line, no callback, and
    // no reference kept.
    struct Case {
        std::string tag;
        std::string line;
    };
    // For the unknown tag the path in the line stays empty; for the known one it names the asset
    // whose bundle is missing.
    for (const Case& c :
         {Case{"Nowhere", "[SpriteAtlasLoader] Failed to load atlas = Nowhere, atlasPath = "},
          Case{"Lost", "[SpriteAtlasLoader] Failed to load atlas = Lost, atlasPath = Gone/Lost.json"}}) {
        int calls = 0;
        // Called directly, so the failure can be tried without a sprite that carries the tag.
        Qor::SpriteAtlasLoader::OnAtlasRequested(c.tag, [&](const auto&) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(logs().Count(c.line, Host::LogType::Error), 1) << c.line;
    }
    // The failed load did create a handle, so its count must be back at zero or it would stay held
    // for good.
    EXPECT_EQ(Handle("Gone/Lost.json")->references, 0);
}

TEST_F(InstantiateMgrTest, TheSceneUnloadRoutineUnloadsReleasesAndCollects) {
    // Loaded additively, next to what is already open, so that it can be unloaded on its own
    // later.
    const auto handle = Run(AssetManager::LoadSceneAsync("Levels/One.json", Host::LoadSceneMode::Additive));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(Host::SceneManager::GetSceneByName("One"), nullptr);
    // A copy of the counters. The checks below look at the growth, as loading may already have
    // raised them.
    const auto asked = Host::Memory::Asked();
    RunRoutine(AssetManager::WaitForUnloadScene("One", "Levels/One.json"));
    EXPECT_EQ(Host::SceneManager::GetSceneByName("One"), nullptr);
    EXPECT_TRUE(handle->disposed) << "released, then collected";
    EXPECT_EQ(Host::Memory::Asked().fullCollections, asked.fullCollections + 1);
    EXPECT_EQ(Host::Memory::Asked().unusedUnloads, asked.unusedUnloads + 1);

    // No such scene: it ends at once.
    Host::Routine none = AssetManager::WaitForUnloadScene("Two", "Levels/Two.json");
    // Stepped by hand: the first MoveNext already returns false, so nothing was awaited, and the
    // unchanged counter shows that no second cleanup was asked for.
    EXPECT_FALSE(none.MoveNext());
    EXPECT_EQ(Host::Memory::Asked().unusedUnloads, asked.unusedUnloads + 1);
}

}  // namespace
