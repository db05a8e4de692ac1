// The game's start on a test host: the resource system over the packaged bundles first, then the
// first scene.
#include <gtest/gtest.h>

#include <string>

#include "app/brask/Boot.h"
#include "core/Runtime/GameState/GameSceneMgr.h"
#include "host/scene/SceneManager.h"
#include "host/testing/BundleFixture.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/ResourceMgr.h"

namespace {

using Qor::ResourceMgr;

// The packaged bundle folder holds the source list, the source's manifest and one bundle.
class BootTest : public Host::Testing::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        WriteContent("Resources/ResourceSettings.json",
                     R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {}})");
        WriteContent("Data/hello.txt", "hello");
        std::string error;
        ASSERT_TRUE(Pack("main AssetBundles\nsource Main\nautoload\nbundle data\nData\n", &error,
                         ContentDir() + "/AssetBundles"))
            << error;
        // What the first scene finds when it is built.
        Host::SceneManager::Register("First", [this](Host::Scene&) {
            ++builds;
            startedFirst = ResourceMgr::Initialized();
            text = ResourceMgr::LoadText("Data/hello.txt");
        });
    }
    void TearDown() override {
        Qor::ResourceManagement::AssetManager::UnloadAll();
        Qor::ResourceManagement::BundleManager::UnloadAllBundles(true);
        BundleFixture::TearDown();
    }
    void Boot(std::optional<std::string> contentRoot) {
        auto boot = Brask::App::Boot(std::move(contentRoot));
        EXPECT_EQ(builds, 0) << "no scene before the resource system has started";
        ASSERT_TRUE(StepUntil([&] { return boot.IsCompleted(); }));
        boot.Result();
        // The cache watcher's scan, which the start does not wait for, must be back before the host goes.
        ASSERT_TRUE(StepUntil([] { return Qor::ResourceManagement::CacheWatcher::Ready(); }));
    }

    int builds = 0;
    bool startedFirst = false;
    std::string text;
};

TEST_F(BootTest, TheFirstSceneComesOnceTheResourceSystemReadsThePackagedBundles) {
    Boot(std::nullopt);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(startedFirst);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(Host::SceneManager::GetActiveScene()->name(), "First");
    EXPECT_FALSE(logs().Contains("Set resource root path"));
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
}

TEST_F(BootTest, TheContentRootIsTheResourceSystemsRootPath) {
    Boot("http://127.0.0.1:9/cdn");
    EXPECT_EQ(ResourceMgr::RootPath(), "http://127.0.0.1:9/cdn");
    EXPECT_EQ(logs().Count("Set resource root path: http://127.0.0.1:9/cdn"), 1);
    EXPECT_EQ(builds, 1);
}

TEST_F(BootTest, TheStartReadiesTheSceneLoader) {
    EXPECT_EQ(Qor::GameSceneMgr::onSceneLoaded(), nullptr);
    Boot(std::nullopt);
    EXPECT_NE(Qor::GameSceneMgr::onSceneLoaded(), nullptr);
    EXPECT_FALSE(Qor::GameSceneMgr::IsLoading());
}

}  // namespace
