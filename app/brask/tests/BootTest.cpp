// The game's start on a test host: the resource system over the packaged bundles first, then the
// first scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/brask/Boot.h"
#include "app/bundlepack/BundlePacker.h"
#include "core/Runtime/GameState/GameSceneMgr.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "host/device/PlatformKind.h"
#include "host/scene/SceneManager.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/BundleFixture.h"
#include "host/testing/services/ContentServer.h"
#include "host/ui/Font.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/Streaming/StreamingManager.h"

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
    void Boot(std::optional<std::string> contentRoot, std::optional<std::int32_t> displayKey = std::nullopt) {
        auto boot = Brask::App::Boot(std::move(contentRoot), displayKey);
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

TEST_F(BootTest, AStartThatEndsWhileTheHostShutsDownGoesNoFurther) {
    // The resource system's start works on the pool: a host quitting at once (a run of a few
    // frames) finishes it in its shutdown, when the run's state is gone. What comes before the
    // first scene (the patches) and the scene itself must not run then. Each run quits a frame
    // later, its pool work done meanwhile, so that one of them quits with the start's last step
    // handed back and not yet run.
    int before = 0, ended = 0;
    for (int frames = 0; frames < 12 && ended == 0; ++frames) {
        auto boot = Brask::App::Boot(std::nullopt, std::nullopt, [&before] { ++before; });
        for (int f = 0; f < frames; ++f) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const bool done = boot.IsCompleted();
        RestartHost();
        EXPECT_TRUE(boot.IsCompleted()) << frames;
        EXPECT_FALSE(boot.IsFaulted()) << frames;
        if (done) ++ended;
    }
    EXPECT_EQ(before, ended) << "only a start that ended while its host ran goes on";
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

TEST_F(BootTest, TheStartReadiesTheLocalizationTexts) {
    EXPECT_FALSE(Qor::Localization::LocalizationMgr::Initialized());
    Boot(std::nullopt);
    EXPECT_TRUE(Qor::Localization::LocalizationMgr::Initialized());
}

// The repository's packaged bundles serve the right-to-left fonts: a text font of a mapped name
// is swapped for a packaged font that draws Arabic letters and their joined forms, and the
// default font the Latin letters it has none of.
TEST_F(BootTest, ThePackagedBundlesServeTheRightToLeftFonts) {
    const std::filesystem::path packaged = std::filesystem::path(BRASK_CONTENT) / "AssetBundles";
    for (const auto& file : std::filesystem::directory_iterator(packaged))
        std::filesystem::copy_file(file.path(), ContentDir() + "/AssetBundles/" + file.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
    // The default font, which draws the Latin letters of mixed texts.
    std::filesystem::create_directories(ContentDir() + "/Fonts");
    std::filesystem::create_symlink(std::filesystem::path(BRASK_CONTENT) / "Fonts/DejaVuSans.ttf",
                                    ContentDir() + "/Fonts/DejaVuSans.ttf");
    Boot(std::nullopt);
    const auto named = [](const std::string& name) {
        auto font = Host::Font::Load(std::string(BRASK_CONTENT) + "/Fonts/DejaVuSans.ttf");
        font->SetName(name);
        return font;
    };
    for (const auto& [name, file] :
         {std::pair{"TolmNoto", "SFArabic-Regular"}, std::pair{"TolmBurbank", "SFArabicRounded-Regular"}}) {
        const auto mapped = RTLSupport::RemapFont(named(name));
        ASSERT_NE(mapped, nullptr) << name;
        EXPECT_EQ(mapped->name(), file);
        EXPECT_EQ(mapped->path(), std::string("Assets/Tolm/Res/Common/Fonts/") + file + ".ttf");
        ASSERT_TRUE(mapped->loaded()) << name;
        for (char32_t ch : {U'\u0627', U'\u0628', U'\u0644', U'\uFE91', U'\uFEFB'})
            EXPECT_TRUE(mapped->HasCharacter(ch)) << name << " " << static_cast<std::uint32_t>(ch);
        // Its Latin letters come from the default font.
        EXPECT_FALSE(mapped->HasCharacter('B')) << name;
        ASSERT_FALSE(mapped->fallbacks().empty()) << name;
        EXPECT_TRUE(mapped->fallbacks().front()->HasCharacter('B')) << name;
        EXPECT_EQ(RTLSupport::RemapFont(named(name)), mapped) << "loaded once";
    }
    for (const auto& line : logs().Lines()) EXPECT_EQ(line.message.find("Fonts/"), std::string::npos) << line.message;
}

// The repository's served sources (what scripts/content packs and serves) and its streaming and
// display-key settings, against the test kit's content server.
TEST_F(BootTest, WithAContentRootTheServedGroupsArriveAndADisplayKeyOfOneResolves) {
    namespace Streaming = Qor::ResourceManagement;
    const std::string content = BRASK_CONTENT;
    for (const char* file : {"Resources/DisplayKeySettings.json", "Resources/StreamingSettings.json"}) {
        const auto text = Host::ReadWholeFile(content + "/" + file);
        ASSERT_TRUE(text) << file;
        WriteContent(file, *text);
    }
    const std::string server = TempDir() + "/server";
    for (const char* layout : {"startup", "streamed", "hotfix-10", "hotfix-11"}) {
        std::string error;
        ASSERT_TRUE(Brask::BundlePack::Pack(content, content + "/Served/" + layout + ".layout",
                                            TempDir() + "/out/" + layout, error, server))
            << error;
    }
    Host::Testing::Services::ContentServer cdn(server);
    ASSERT_TRUE(cdn.Start());
    Host::Platform::SetKind(Host::PlatformKind::Android);
    Boot(cdn.Url(""), 2001);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(cdn.RequestCount("/android/SourceManifest"), 1u);
    EXPECT_EQ(cdn.RequestCount("/android/manifest/hotfix/10") + cdn.RequestCount("/android/manifest/hotfix/11"), 2u);
    EXPECT_TRUE(logs().Contains("Downloading start-up bundles: "));
    const std::string hotfix = "__Auto_Streaming__";
    ASSERT_TRUE(StepUntil(
        [&] {
            return Streaming::StreamingManager::IsGroupReady("Extra") &&
                   Streaming::StreamingManager::IsGroupReady(hotfix);
        },
        0.02f));
    ASSERT_TRUE(StepUntil([&] { return logs().Contains("Display key 2001: prefab/Lantern"); }, 0.02f));
    EXPECT_EQ(logs().Count("Display key 2001: "), 1);
    // The hot-fix group's completion keeps the server's list for the next start.
    ASSERT_TRUE(StepUntil(
        [] {
            std::error_code ec;
            for (const auto& f : std::filesystem::directory_iterator(Streaming::BundleUtility::ManifestCache(), ec))
                if (f.path().filename().string().starts_with("sourceManifest_")) return true;
            return false;
        },
        0.02f));
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
    Streaming::StreamingManager::OnApplicationQuit();
}

}  // namespace
