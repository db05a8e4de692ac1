/*
 * Checks the scene preloader, which finds a list asset by scene name, warms the object pools with
 * its prefabs and walks its other assets in slices per frame, and a simpler warm-up list that
 * makes prefab instances one after another. The fixture writes small assets and lists as content
 * files and records both callbacks of the preloader, so the tests can compare progress and
 * outcomes frame by frame. Requests that are refused report their outcome within the call, while a
 * long walk needs steps to go on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Manager/AssetListPreloader.h"
#include "game/Script/Game/Manager/ScenePreloadManager.h"
#include "game/Script/Game/Pool/ObjectPoolManager.h"
#include "host/assets/Resources.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/testing/ContentFixture.h"

namespace {

using Game::Manager::ScenePreloadManager;

// The scene name becomes part of the file name in this folder, for example
// GameScene_PreloadData.json.
constexpr const char* kList = "Resources/Assets/_Ashgrove/AssetData/PreloadList/";

// Holds a preloader whose reports are collected in order of arrival.
class ScenePreloadTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Lists refer to these by their path without Resources/ and .json, such as prefab/Bolt.
        WriteContent("Resources/prefab/Bolt.json", R"({"template": {"name": "Bolt", "components": []}})");
        WriteContent("Resources/prefab/Spark.json", R"({"template": {"name": "Spark", "components": []}})");
        WriteContent("Resources/Tex/A.json", R"({"asset": "Host.Texture2D", "fields": {"width": 8, "height": 8}})");
        preloader = Create("Preloader")->AddComponent<ScenePreloadManager>();
        preloader->OnPreloadProgress = [this](float p) { progress.push_back(p); };
        // Success flag and message go into one string, so a single comparison checks both.
        preloader->OnPreloadComplete = [this](bool ok, const std::string& message) {
            outcomes.push_back((ok ? "ok: " : "failed: ") + message);
        };
    }
    // The fields are raw JSON without the outer braces, which are added here.
    void WriteList(const std::string& file, const std::string& fields) {
        WriteContent(kList + file + ".json", R"({"asset": "Game.Data.ScenePreloadData", "fields": {)" + fields + "}}");
    }
    // Progress reports per frame of one walk over `count` textures (true: present, false: empty),
    // from its start to its end.
    std::vector<int> FramesOf(const std::vector<bool>& entries, int limit) {
        // Stays set on the preloader after the call, so each run states its own limit.
        preloader->maxLoadPerFrame = limit;
        std::vector<std::shared_ptr<Host::Texture2D>> list;
        for (bool present : entries) list.push_back(present ? std::make_shared<Host::Texture2D>(4, 4) : nullptr);
        // Cleared before the coroutine starts, since the first slice reports during
        // StartCoroutine.
        progress.clear();
        Host::Routine routine = preloader->PreloadAssetArray(list, "纹理");
        Host::RoutineHandle handle = preloader->StartCoroutine(std::move(routine));
        // What has arrived by now belongs to the starting frame; the loop then adds one number for
        // each step, a 0 included.
        std::vector<int> frames{static_cast<int>(progress.size())};
        // The guard ends the loop after 50 frames if the walk never finishes, so the comparison
        // fails and the test does not hang.
        for (int guard = 0; handle.IsRunning() && guard < 50; ++guard) {
            const std::size_t before = progress.size();
            Step();
            frames.push_back(static_cast<int>(progress.size() - before));
        }
        return frames;
    }

    ScenePreloadManager* preloader = nullptr;
    std::vector<float> progress;
    std::vector<std::string> outcomes;
};

// Only present entries count towards the limit, while every entry, empty or not, gives one
// progress report.
TEST_F(ScenePreloadTest, TheWalkHandlesAtMostTheLimitOfPresentEntriesAFrame) {
    struct Case {
        const char* what;
        std::vector<bool> entries;
        int limit;
        std::vector<int> frames;  // reports in the starting frame, then in each later one until the end
    };
    const std::vector<bool> twelve(12, true), five(5, true), three(3, true);
    // The walk waits as soon as the limit is reached, without looking whether anything is left:
    // five entries at limit 5 give 5 reports and then a frame with 0. With entries 1, 0, 1, 0, 1
    // and limit 2, the second present one is the third entry, so 3 reports come first and 2 after
    // the wait. A limit of 0 acts like 1.
    const std::vector<Case> cases = {
        {"12 present", twelve, 5, {5, 5, 2}},
        {"exactly the limit still waits", five, 5, {5, 0}},
        {"only empty entries never wait", {false, false, false, false}, 5, {4}},
        {"empties cost no frame", {true, false, true, false, true}, 2, {3, 2}},
        {"a limit of 1", three, 1, {1, 1, 1, 0}},
        {"a limit of 0", three, 0, {1, 1, 1, 0}},
        {"an empty list", {}, 5, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(FramesOf(c.entries, c.limit), c.frames) << c.what;
}

TEST_F(ScenePreloadTest, APreloadWarmsThePoolsWalksTheListsAndEndsAtOne) {
    // The preload finds the pool manager in the world by itself, so it only has to exist before
    // the request.
    auto* pools = Create("Pools")->AddComponent<ObjectPoolManager>();
    // Warm counts belong to prefabs by index: 0 to Bolt, 4 to the null and 6 to Spark.
    WriteList("GameScene_PreloadData", R"("sceneName": "GameScene",
        "prefabs": [{"asset": "prefab/Bolt"}, null, {"asset": "prefab/Spark"}], "prefabWarmCounts": [0, 4, 6],
        "textures": [{"asset": "Tex/A"}, null])");
    preloader->PreloadSceneResourcesAsync("GameScene");
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    ASSERT_EQ(outcomes.size(), 1u);
    // The message ends with the time taken, which differs from run to run, so only its beginning
    // is compared; rfind from position 0 matches nowhere else.
    EXPECT_EQ(outcomes[0].rfind("ok: 预加载完成，耗时: ", 0), 0u) << outcomes[0];
    // The list has five entries, three prefabs and two textures, nulls included.
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(preloader->IsScenePreloaded("GameScene"));
    EXPECT_FALSE(preloader->IsPreloading());
    auto bolt = Host::Resources::Load<Host::Template>("prefab/Bolt");
    auto spark = Host::Resources::Load<Host::Template>("prefab/Spark");
    EXPECT_EQ(pools->PoolOf(bolt.get())->Count(), 3);  // no count of its own: the default
    // Spark gets 6, not 4: the null before it is skipped together with its count.
    EXPECT_EQ(pools->PoolOf(spark.get())->Count(), 6);
    // One null among the prefabs and one among the textures.
    EXPECT_EQ(logs().Count("发现 2 个空引用，请重新导出", Host::LogType::Warning), 1);

    // Preloaded: success at once, unless forced (the list then comes from the cache).
    preloader->PreloadSceneResourcesAsync("GameScene");
    // Read without a step, so the answer must come within the call.
    EXPECT_EQ(outcomes.back(), "ok: 已预加载");
    preloader->PreloadSceneResourcesAsync("GameScene", true);  // few entries: all within this frame
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes.back().rfind("ok: 预加载完成", 0), 0u);
    // The forced run meets the pool of the first run again and keeps it.
    EXPECT_EQ(logs().Count("Pool for prefab Bolt has already been created"), 1);
}

TEST_F(ScenePreloadTest, RefusalsAndTheThreeListPaths) {
    preloader->PreloadSceneResourcesAsync("");
    preloader->PreloadSceneResourcesAsync("Nowhere");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed: 场景名称为空", "failed: 未找到预加载配置"}));
    EXPECT_EQ(logs().Count("[ScenePreloadManager] 未找到场景 Nowhere 的预加载配置", Host::LogType::Warning), 1);

    // Each list carries its own file name as scene name, so the checks below show which of the
    // three name patterns was found.
    for (const std::string file : {"A_PreloadData", "BPreloadData", "PreloadData_C"})
        WriteList(file, R"("sceneName": ")" + file + R"(", "textures": [{"asset": "Tex/A"}])");
    EXPECT_EQ(preloader->GetPreloadData("A")->sceneName, "A_PreloadData");
    EXPECT_EQ(preloader->GetPreloadData("B")->sceneName, "BPreloadData");
    EXPECT_EQ(preloader->GetPreloadData("C")->sceneName, "PreloadData_C");

    // With one texture a frame the Long list is still under way when the next scene is asked for.
    preloader->maxLoadPerFrame = 1;
    WriteList("Long_PreloadData", R"("sceneName": "Long", "textures": [{"asset": "Tex/A"}, {"asset": "Tex/A"},
        {"asset": "Tex/A"}])");
    preloader->PreloadSceneResourcesAsync("Long");
    preloader->PreloadSceneResourcesAsync("A");
    EXPECT_EQ(outcomes.back(), "failed: 正在预加载其他场景");
    // The refused request leaves the running one as it was.
    EXPECT_EQ(preloader->CurrentPreloadingScene(), "Long");

    // Stopping ends the step under way: no progress follows the cancellation.
    preloader->StopPreloading();
    EXPECT_EQ(outcomes.back(), "failed: 预加载被取消");
    const std::size_t reported = progress.size();
    Step(5);
    EXPECT_EQ(progress.size(), reported);
    // Two refusals at the start, the busy one and the cancellation make four; the five steps add
    // no late success.
    EXPECT_EQ(outcomes.size(), 4u);
    // Cancelled scenes are not marked, so a later request would load them again.
    EXPECT_FALSE(preloader->IsScenePreloaded("Long"));
    preloader->StopPreloading();  // idle: still reported
    EXPECT_EQ(outcomes.size(), 5u);

    // A list without a scene name fails validation; one whose lists are all missing has nothing to do.
    WriteList("Nameless_PreloadData", R"("textures": [{"asset": "Tex/A"}])");
    WriteList("Empty_PreloadData", R"("sceneName": "Empty")");
    preloader->PreloadSceneResourcesAsync("Nameless");
    EXPECT_EQ(outcomes.back(), "failed: 配置验证失败");
    // Nothing to do counts as success, unlike the missing scene name above.
    preloader->PreloadSceneResourcesAsync("Empty");
    EXPECT_EQ(outcomes.back(), "ok: 没有需要预加载的资源");
}

TEST_F(ScenePreloadTest, ATruncatedListIsOneErrorAndNoList) {
    WriteContent(std::string(kList) + "Cut_PreloadData.json",
                 R"({"asset": "Game.Data.ScenePreloadData", "fields": {"sce)");
    EXPECT_EQ(preloader->GetPreloadData("Cut"), nullptr);
    // Counted before the preload below asks for the same list a second time.
    EXPECT_EQ(logs().Messages(Host::LogType::Error).size(), 1u);
    preloader->PreloadSceneResourcesAsync("Cut");
    EXPECT_EQ(outcomes.back(), "failed: 未找到预加载配置");
}

// Follows the list frame by frame: an instance made in one frame is gone in the next, when its
// prefab is logged as done.
TEST_F(ScenePreloadTest, TheWarmUpListMakesOneFarInstanceAFrame) {
    auto* warm = Create("Warm")->AddComponent<AssetListPreloader>();
    // Filled before the first step, in which the walk begins.
    warm->prefabsToPreload = {Host::Resources::Load<Host::Template>("prefab/Bolt"), nullptr,
                              Host::Resources::Load<Host::Template>("prefab/Spark")};
    // Every object has a transform, so this search sees them all and picks the instances by the
    // ending of their name.
    auto clones = [&] {
        std::vector<Host::GameObject*> found;
        for (Host::Transform* t : world().FindObjectsOfType<Host::Transform>())
            if (t->gameObject()->name().find("(Clone)") != std::string::npos) found.push_back(t->gameObject());
        return found;
    };
    Step();
    EXPECT_EQ(logs().Count("Starting asset pre-warming process for 3 objects."), 1);
    ASSERT_EQ(clones().size(), 1u);
    EXPECT_EQ(clones()[0]->transform()->position(), Host::Vector3(10000, 10000, 10000));
    // One frame does three things: it finishes Bolt, skips the null and makes Spark. The null
    // costs no frame of its own.
    Step();
    EXPECT_EQ(logs().Count("Pre-warmed: Bolt"), 1);
    EXPECT_EQ(logs().Count("Found a null item in the preload list. Skipping.", Host::LogType::Warning), 1);
    ASSERT_EQ(clones().size(), 1u);
    EXPECT_EQ(clones()[0]->name(), "Spark(Clone)");
    Step(2);
    EXPECT_EQ(logs().Count("Pre-warmed: Spark"), 1);
    EXPECT_EQ(logs().Count("Asset pre-warming process complete!"), 1);
    // No instance may stay behind in the scene once the list is done.
    EXPECT_TRUE(clones().empty());
}

}  // namespace
