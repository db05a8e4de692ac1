/*
 * These tests drive SceneManager through its static calls. Scenes are registered under a name with
 * a callback that builds their objects, then loaded, switched and unloaded. The first test follows
 * a single load replacing another, read through object lookups, the loaded event and the call log
 * that Recorder components fill. The second keeps several scenes loaded at once and contrasts
 * unloading at once with unloading that waits for a Step.
 */
#include <gtest/gtest.h>

#include "host/scene/SceneManager.h"
#include "host/testing/HostFixture.h"
#include "host/testing/Recorder.h"

namespace {

using namespace Host;
using Host::Testing::Calls;
using Host::Testing::Recorder;

// Shares Recorder's logging but runs earlier: "manager" is created after "unit" below, yet its
// Awake and OnEnable are expected first.
struct Manager : Recorder {
    static constexpr int ExecutionOrder = -100;
};

class SceneManagerTest : public Testing::HostFixture {};

TEST_F(SceneManagerTest, SingleLoadReplacesTheSceneAndKeepsKeptObjects) {
    // Registration order gives the build index: Title is 0 and GameScene 1, as checked below.
    SceneManager::Register("Title", [](Scene&) {
        GameObject* boot = GameObject::Create("GameBoot");
        World::Current()->DontDestroyOnLoad(boot);
        GameObject::Create("Logo");
    });
    SceneManager::Register("GameScene", [](Scene&) {
        GameObject::Create("unit")->AddComponent<Recorder>();
        GameObject* inactive = GameObject::Create("later");
        // Deactivated before the component is added, so the log must hold no "later" entry at all.
        inactive->SetActive(false);
        inactive->AddComponent<Recorder>();
        GameObject::Create("manager")->AddComponent<Manager>();
    });
    std::vector<std::string> loaded;
    // Stores the name, not the Scene pointer, since a later single load replaces that scene.
    SceneManager::SceneLoaded().Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });

    ASSERT_TRUE(SceneManager::LoadScene("Title"));
    // A Ref can be tested after its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> logo(GameObject::Find("Logo"));
    ASSERT_TRUE(logo);
    ASSERT_TRUE(SceneManager::LoadScene("GameScene"));
    EXPECT_FALSE(logo);  // the previous scene's objects went at once
    EXPECT_NE(GameObject::Find("GameBoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GameScene");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Title", "GameScene"}));
    // Managers first by execution order; the inactive object's component waits for activation.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"manager.Awake", "manager.OnEnable", "unit.Awake", "unit.OnEnable"}));
    Calls().clear();
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(logs().Contains("Nowhere", LogType::Error));
}

TEST_F(SceneManagerTest, ScenesUnloadByNameAtOnceOrOnTheNextFrame) {
    SceneManager::Register("Level", [](Scene&) { GameObject::Create("ground"); });
    SceneManager::Register("Shop", [](Scene&) { GameObject::Create("counter"); });
    SceneManager::Register("Bag", [](Scene&) { GameObject::Create("slot"); });
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    ASSERT_TRUE(SceneManager::LoadScene("Shop", LoadSceneMode::Additive));
    ASSERT_TRUE(SceneManager::LoadScene("Bag", LoadSceneMode::Additive));
    Scene* shop = SceneManager::GetSceneByName("Shop");
    EXPECT_TRUE(SceneManager::SetActiveScene(shop));
    EXPECT_EQ(SceneManager::GetActiveScene(), shop);
    // Neither null nor the scene of kept objects may become active, and a refused call leaves the
    // active scene as it was.
    EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
    EXPECT_FALSE(SceneManager::SetActiveScene(world().KeptScene()));
    EXPECT_EQ(SceneManager::GetActiveScene(), shop);

    EXPECT_TRUE(SceneManager::UnloadScene("Bag"));
    EXPECT_EQ(GameObject::Find("slot"), nullptr);
    EXPECT_FALSE(SceneManager::UnloadScene("Bag"));
    EXPECT_FALSE(SceneManager::UnloadScene(world().KeptScene()->name()));

    auto op = SceneManager::UnloadSceneAsync("Shop");
    ASSERT_NE(op, nullptr);
    // The asynchronous unload only queues the work: the objects stay until the next Step.
    EXPECT_NE(GameObject::Find("counter"), nullptr);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Shop"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Shop"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(std::string_view("Nowhere")), nullptr);
    // Shop was the active scene, so its unloading must hand that role to the one still loaded.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
}

}  // namespace
