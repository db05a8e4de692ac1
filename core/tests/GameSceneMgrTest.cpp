/*
 * Drives GameSceneMgr through level and additive scene loads and unloads, checking what it
 * announces, logs and leaves behind frame by frame. The fixture registers small scenes with the
 * host and turns each event it listens to into a text line such as "start(,,0)". A test makes a
 * request, advances the host with Step, then compares the lines handed out by Take. Take empties
 * the record, so a comparison covers just the stretch since the one before. Init has to run before
 * listeners are added, because the events do not exist earlier.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/testing/QorLoopFixture.h"
#include "core/Runtime/GameState/GameSceneMgr.h"
#include "host/assets/Memory.h"
#include "host/object/GameObject.h"
#include "host/render/LightmapSettings.h"
#include "host/scene/SceneManager.h"
#include "resources/Runtime/AssetManager.h"

namespace {

using Qor::GameSceneMgr;
using Strings = std::vector<std::string>;

class GameSceneMgrTest : public Qor::Testing::QorLoopFixture {
protected:
    void SetUp() override {
        QorLoopFixture::SetUp();
        // Loading one of these names builds a single root object, "A" giving "ARoot", so a test
        // can tell with Find whether the scene's content exists yet. The lambda holds its own copy
        // of the name because it runs after this loop has ended.
        for (const char* name : {"A", "B", "Shop", "Bag"})
            Host::SceneManager::Register(
                name, [name = std::string(name)](Host::Scene&) { Host::GameObject::Create(name + "Root"); });
        // The event is null until Init, so the Listen calls must stay below it. The check also
        // needs each test to begin without the events of the one before.
        EXPECT_EQ(GameSceneMgr::onSceneLoaded(), nullptr);
        GameSceneMgr::Init();
        Listen(GameSceneMgr::onSceneStartLoading(), "start");
        Listen(GameSceneMgr::onSceneLoading(), "loading");
        Listen(GameSceneMgr::onSceneLoaded(), "loaded");
        Listen(GameSceneMgr::onSceneUnloading(), "unloading");
        Listen(GameSceneMgr::onSceneUnloaded(), "unloaded");
    }
    void TearDown() override {
        // Debug output is a static switch that some tests turn on; clearing it here keeps it from
        // reaching the next test.
        Qor::D::SetEnable(false);
        QorLoopFixture::TearDown();
    }
    void Listen(Qor::SceneLoadingEvent* event, std::string what) {
        // A fatal assertion in a helper returns just from the helper: SetUp goes on to the other
        // events, while the Add below is never reached with a null pointer.
        ASSERT_NE(event, nullptr);
        event->Add([this, what](const std::string& a, const std::string& b, float p) {
            std::ostringstream line;
            // Default stream formatting writes 0.0f as 0 and 1.0f as 1, which is why the expected
            // lines carry no decimals.
            line << what << "(" << a << "," << b << "," << p << ")";
            events.push_back(line.str());
        });
    }
    // The events since the last call.
    Strings Take() {
        // The swap hands out the record and empties it in one move, so events that a test does not
        // take turn up as extra lines in its next comparison.
        Strings out;
        out.swap(events);
        return out;
    }
    Strings events;
};

// An asynchronous level load spans the call and two frames: start inside LoadScene, loading in the
// first Step, loaded in the second. Until the end the first name is still the old level, empty
// here, which gives "loading(,A,1)"; at the end both names are A.
TEST_F(GameSceneMgrTest, LevelLoadsAnnounceStartProgressAndEnd) {
    auto load = GameSceneMgr::LoadScene("A");
    EXPECT_EQ(Take(), Strings{"start(,,0)"});
    EXPECT_TRUE(GameSceneMgr::IsLoading());
    EXPECT_EQ(GameSceneMgr::TargetLevelScene(), "A");
    Step();
    EXPECT_EQ(Take(), Strings{"loading(,A,1)"});
    EXPECT_FALSE(load.IsCompleted());
    // Before the end: one full collection and the unload of unused assets started.
    EXPECT_EQ(Host::Memory::Asked().fullCollections, 1);
    EXPECT_EQ(Host::Memory::Asked().unusedUnloads, 1);
    Step();
    EXPECT_EQ(Take(), Strings{"loaded(A,A,1)"});
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_FALSE(GameSceneMgr::IsLoading());
    EXPECT_EQ(GameSceneMgr::CurrentLevelScene(), "A");

    // The current scene again: nothing at all.
    EXPECT_TRUE(GameSceneMgr::LoadScene("A").IsCompleted());
    EXPECT_TRUE(Take().empty());

    // Without the engine's asynchronous load: no progress events.
    auto sync = GameSceneMgr::LoadScene("B", false);
    EXPECT_EQ(Take(), Strings{"start(A,A,0)"});
    // The scene is built inside the call, yet progress stays at 0 until the next Step raises
    // loaded. Finding the objects is therefore no sign that the load has ended.
    EXPECT_NE(Host::GameObject::Find("BRoot"), nullptr);
    EXPECT_EQ(GameSceneMgr::LoadingProgress(), 0.0f);
    Step();
    EXPECT_EQ(Take(), Strings{"loaded(B,B,1)"});
    EXPECT_EQ(GameSceneMgr::LoadingProgress(), 1.0f);
    EXPECT_TRUE(sync.IsCompleted());
    // The count runs on from the earlier loads: one for A, none for the repeated A, one for B.
    EXPECT_EQ(Host::Memory::Asked().fullCollections, 2);
}

// AddListener and RemoveListener take no listener and change nothing: the events' own listeners
// hear a load exactly as they would without them.
TEST_F(GameSceneMgrTest, AddAndRemoveListenerLeaveTheEventsAsTheyAre) {
    auto plain = GameSceneMgr::LoadScene("A");
    while (GameSceneMgr::IsLoading()) Step();
    // This load starts with no current level, so its start line has empty names and cannot match
    // the later ones by swapping letters. It is checked just for not being empty; the comparison
    // uses the loads A to B and B to A.
    const Strings without = Take();
    GameSceneMgr::AddListener();
    auto withAdd = GameSceneMgr::LoadScene("B");
    while (GameSceneMgr::IsLoading()) Step();
    const Strings with = Take();
    GameSceneMgr::RemoveListener();
    auto withRemove = GameSceneMgr::LoadScene("A");
    while (GameSceneMgr::IsLoading()) Step();
    const Strings after = Take();
    ASSERT_FALSE(without.empty());
    // The load back to A announces what the load to B did, with the two names swapped.
    const auto swapped = [](Strings lines) {
        // Both letters are exchanged in a single pass, so a changed one is not turned back:
        // "start(B,B,0)" becomes "start(A,A,0)". The event words are lower case and stay
        // untouched.
        for (std::string& line : lines)
            for (char& ch : line)
                if (ch == 'A' || ch == 'B') ch = ch == 'A' ? 'B' : 'A';
        return lines;
    };
    EXPECT_EQ(with.back(), "loaded(B,B,1)");
    EXPECT_EQ(with.front(), "start(A,A,0)");
    EXPECT_EQ(swapped(after), with);
    // The one listener is the one SetUp added.
    EXPECT_EQ(GameSceneMgr::onSceneLoaded()->Count(), 1u);
}

TEST_F(GameSceneMgrTest, ALoadWhileOneRunsIsRefused) {
    Qor::D::SetEnable(true);
    auto first = GameSceneMgr::LoadScene("A");
    auto second = GameSceneMgr::LoadScene("B");
    // A refused load hands back a completed task, so completion alone does not tell a caller that
    // the scene was loaded.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(GameSceneMgr::LoadAdditiveSceneAsync("Shop"));
    EXPECT_FALSE(GameSceneMgr::LoadAdditiveSceneSync("Shop", ""));
    EXPECT_EQ(logs().Count("场景 B 申请加载失败，当前尚未完成 A 场景的加载操作.\n", Host::LogType::Warning), 1);
    // Two warnings, one from the asynchronous and one from the synchronous request. Each names the
    // refused scene first and the one still loading second.
    EXPECT_EQ(logs().Count("场景 Shop 申请加载失败，当前尚未完成 A 场景的加载操作.\n", Host::LogType::Warning), 2);
    Step(2);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(GameSceneMgr::CurrentLevelScene(), "A");
    // The refusals raised nothing: these are the three lines of a lone load of A. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Take(), (Strings{"start(,,0)", "loading(,A,1)", "loaded(A,A,1)"}));
}

TEST_F(GameSceneMgrTest, AdditiveScenesLoadOnceUntilUnloaded) {
    GameSceneMgr::LoadScene("A", false).Forget();
    Step();
    Take();
    ASSERT_TRUE(GameSceneMgr::LoadAdditiveSceneAsync("Shop"));
    EXPECT_EQ(Take(), Strings{"start(Shop,Shop,0)"});
    EXPECT_TRUE(GameSceneMgr::IsLoading());
    // The bound makes a load that never ends fail the checks below instead of hanging the test.
    for (int i = 0; i < 4 && GameSceneMgr::IsLoading(); ++i) Step();
    EXPECT_EQ(Take(), (Strings{"loading(Shop,Shop,1)", "loaded(Shop,Shop,1)"}));
    EXPECT_EQ(Host::SceneManager::GetActiveScene()->name(), "Shop");
    // The empty asset path is resource management's error, once per request.
    EXPECT_EQ(logs().Count("Failed to load Asset, empty asset path", Host::LogType::Error), 2);

    logs().Clear();
    // The name counts as taken while the scene is loaded, so the repeated request is turned down
    // without an event or a log line.
    EXPECT_FALSE(GameSceneMgr::LoadAdditiveSceneAsync("Shop"));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(logs().Lines().empty());

    auto unload = GameSceneMgr::UnloadAdditiveSceneAsync("Shop");
    Step(2);
    EXPECT_TRUE(unload.IsCompleted());
    EXPECT_EQ(Take(), (Strings{"unloading(Shop,Shop,1)", "unloaded(Shop,Shop,1)"}));
    EXPECT_EQ(Host::SceneManager::GetSceneByName("Shop"), nullptr);
    // The finished unload has freed the name, so the same request is accepted again.
    EXPECT_TRUE(GameSceneMgr::LoadAdditiveSceneAsync("Shop"));
}

// An asset no bundle holds fails to load; the scene load still goes on, and each of the two requests
// keeps its reference on the handle.
TEST_F(GameSceneMgrTest, TheAdditiveLoadAsksForItsAssetTwiceAndKeepsBothReferences) {
    ASSERT_TRUE(GameSceneMgr::LoadAdditiveSceneAsync("Shop", "Scenes/Shop.scene"));
    for (int i = 0; i < 8 && GameSceneMgr::IsLoading(); ++i) Step();
    EXPECT_FALSE(GameSceneMgr::IsLoading());
    EXPECT_EQ(Take(), (Strings{"start(Shop,Shop,0)", "loading(Shop,Shop,1)", "loaded(Shop,Shop,1)"}));
    // The handle can still be found although its asset failed to load.
    const auto handle = Qor::ResourceManagement::AssetManager::FindAsset("Scenes/Shop.scene");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->references, 2);
}

// Unlike LoadScene with async off, this form raises no start event and reports progress 1 and not
// loading as soon as the call returns. Its loaded event still waits for the next Step, so a
// listener hears of the scene one frame after its objects exist.
TEST_F(GameSceneMgrTest, TheSynchronousAdditiveLoadRaisesOnlyItsEnd) {
    ASSERT_TRUE(GameSceneMgr::LoadAdditiveSceneSync("Bag", ""));
    EXPECT_NE(Host::GameObject::Find("BagRoot"), nullptr);
    EXPECT_FALSE(GameSceneMgr::IsLoading());
    EXPECT_EQ(GameSceneMgr::LoadingProgress(), 1.0f);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_FALSE(GameSceneMgr::IsLoading());
    EXPECT_EQ(Take(), Strings{"loaded(Bag,Bag,1)"});
    EXPECT_EQ(Host::SceneManager::GetActiveScene()->name(), "Bag");
    EXPECT_FALSE(GameSceneMgr::LoadAdditiveSceneSync("Bag", ""));
}

TEST_F(GameSceneMgrTest, UnloadingAScenesNameThatIsNotLoadedEmptiesIt) {
    ASSERT_TRUE(GameSceneMgr::LoadAdditiveSceneSync("Bag", ""));
    Step();
    // The level load replaces the additive scene, whose name stays.
    GameSceneMgr::LoadScene("A", false).Forget();
    Step();
    Take();
    // The scene itself is gone, but the remembered name still blocks a new load until an unload
    // empties it.
    EXPECT_FALSE(GameSceneMgr::LoadAdditiveSceneSync("Bag", ""));
    // Lightmaps and probes are filled first so that the checks after the unload can see them being
    // cleared.
    Host::LightmapSettings::SetLightmaps({Host::LightmapData{}});
    Host::LightmapSettings::SetLightProbes(std::make_shared<Host::LightProbes>());

    GameSceneMgr::UnloadAdditiveSceneSync("Bag");
    EXPECT_EQ(Take(), Strings{"unloaded(Bag,Bag,1)"});
    EXPECT_TRUE(Host::LightmapSettings::lightmaps().empty());
    EXPECT_EQ(Host::LightmapSettings::lightProbes(), nullptr);
    // With no such scene loaded the task is complete without a frame passing. The unloaded event
    // is raised again, though the name was already emptied by the call before; no unloading event
    // comes first.
    EXPECT_TRUE(GameSceneMgr::UnloadAdditiveSceneAsync("Bag").IsCompleted());
    EXPECT_EQ(Take(), Strings{"unloaded(Bag,Bag,1)"});
    EXPECT_TRUE(GameSceneMgr::LoadAdditiveSceneSync("Bag", ""));

    // The current level scene's name is emptied by its unload.
    GameSceneMgr::UnloadAdditiveSceneSync("A");
    EXPECT_EQ(GameSceneMgr::CurrentLevelScene(), "");
    EXPECT_EQ(Host::SceneManager::GetSceneByName("A"), nullptr);
}

TEST_F(GameSceneMgrTest, LoadsThatCannotRunLeaveTheLoaderIdle) {
    // An empty name: nothing raised, nothing changed.
    EXPECT_TRUE(GameSceneMgr::LoadScene("").IsCompleted());
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(GameSceneMgr::IsLoading());
    EXPECT_EQ(GameSceneMgr::TargetLevelScene(), "");

    for (bool async : {true, false}) {
        logs().Clear();
        auto load = GameSceneMgr::LoadScene("Nowhere", async);
        Step(3);
        EXPECT_TRUE(load.IsCompleted()) << async;
        // Both passes begin with empty names, which shows that the failed load of the first pass
        // did not become the current level. The target name is emptied too, so the loader can take
        // the next request.
        EXPECT_EQ(Take(), Strings{"start(,,0)"}) << async;
        EXPECT_EQ(logs().Count("Nowhere", Host::LogType::Error), 1) << async;
        EXPECT_FALSE(GameSceneMgr::IsLoading()) << async;
        EXPECT_EQ(GameSceneMgr::TargetLevelScene(), "") << async;
    }

    // True means that the load was started, not that the scene exists. The name is not kept after
    // the failure, so the second request below is accepted as well.
    ASSERT_TRUE(GameSceneMgr::LoadAdditiveSceneAsync("Nowhere"));
    Step(3);
    EXPECT_FALSE(GameSceneMgr::IsLoading());
    EXPECT_EQ(Take(), Strings{"start(Nowhere,Nowhere,0)"});
    EXPECT_TRUE(GameSceneMgr::LoadAdditiveSceneAsync("Nowhere"));
    Step(3);
    // The synchronous form answers false within the call, with no frame to wait for.
    EXPECT_FALSE(GameSceneMgr::LoadAdditiveSceneSync("Nowhere", ""));
    Take();

    // After all these failures an ordinary load gives its usual three lines, and the empty names
    // in the first show that no failed name was left behind.
    auto load = GameSceneMgr::LoadScene("A");
    Step(2);
    EXPECT_TRUE(load.IsCompleted());
    EXPECT_EQ(GameSceneMgr::CurrentLevelScene(), "A");
    EXPECT_EQ(Take(), (Strings{"start(,,0)", "loading(,A,1)", "loaded(A,A,1)"}));
}

}  // namespace
