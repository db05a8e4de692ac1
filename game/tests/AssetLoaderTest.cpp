/*
 * Exercises the two asset loaders against content written to disk by the fixtures: loose files for
 * GameResourceManager, packed bundles for ABManager. Each SetUp writes its files first and adds
 * the component last, so a test starts with nothing loaded. Asynchronous loads are driven by
 * stepping frames, and results are judged by the pointer handed back, the cached or registered
 * state, and exact counts of log lines. A stray extra log line can therefore fail a test whose
 * pointers are all right. Lambdas capture test locals by reference, so the frames that may call
 * them are stepped before the test returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/Script/Game/Loader/ABManager.h"
#include "game/Script/Game/Loader/GameResourceManager.h"
#include "host/assets/TextAsset.h"
#include "host/object/World.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"
#include "host/testing/BundleFixture.h"
#include "host/testing/ContentFixture.h"

namespace {

using LoadType = Brask::GameEnum::ResourceLoadType;

// Gives three files to load: a template and a text under Resources/, and a text beside that folder
// for the StreamingAssets source. The two notes files hold different words, "notes" and
// "streamed", so a check on the text shows which one was read.
class GameResourceManagerTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Resources/prefab/Bolt.json", R"({"template": {"name": "Bolt", "components": []}})");
        WriteContent("Resources/Config/notes.txt", "notes");
        WriteContent("notes.txt", "streamed");
        manager = Create("Resources")->AddComponent<GameResourceManager>();
    }
    // Not owned: it belongs to its game object and dangles once that object is destroyed, as one
    // test does.
    GameResourceManager* manager = nullptr;
};

// The cache key is the path alone, without the type, so the first load under a path decides what
// later cached loads of any type can get.
TEST_F(GameResourceManagerTest, TheCacheKeepsItsFirstTypeAndStoresOnlyFinds) {
    auto bolt = manager->Load<Host::Template>("prefab/Bolt");
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(manager->IsCached("prefab/Bolt"));
    // Asked as another type: none, and the entry stays as it was.
    EXPECT_EQ(manager->Load<Host::TextAsset>("prefab/Bolt"), nullptr);
    // The same pointer as before shows that the failed request for another type neither replaced
    // nor dropped the entry.
    EXPECT_EQ(manager->Load<Host::Template>("prefab/Bolt"), bolt);

    // Without the cache a path is neither read from it nor stored.
    EXPECT_NE(manager->Load<Host::TextAsset>("prefab/Bolt", LoadType::ResourcesFolder, false), nullptr);
    EXPECT_NE(manager->Load<Host::TextAsset>("Config/notes", LoadType::ResourcesFolder, false), nullptr);
    // The load above did find the file, so a false here comes from the switched-off cache and not
    // from a miss.
    EXPECT_FALSE(manager->IsCached("Config/notes"));
    // The uncached text load of the same path must leave the cached template alone.
    EXPECT_EQ(manager->Load<Host::Template>("prefab/Bolt"), bolt);

    // A miss is not cached; case counts in the key.
    EXPECT_EQ(manager->Load<Host::Template>("prefab/Missing"), nullptr);
    EXPECT_FALSE(manager->IsCached("prefab/Missing"));
    EXPECT_FALSE(manager->IsCached("prefab/bolt"));

    // Unloading a path that was never loaded has to be harmless. Nothing is checked directly; a
    // crash or exception here would fail the test.
    manager->Unload("prefab/Nothing");
    manager->Unload("prefab/Bolt");
    EXPECT_FALSE(manager->IsCached("prefab/Bolt"));
    // Loaded again because Unload has just emptied the entry; without this the check after
    // ClearCache would hold even if ClearCache did nothing.
    manager->Load<Host::Template>("prefab/Bolt");
    manager->ClearCache();
    EXPECT_FALSE(manager->IsCached("prefab/Bolt"));
}

TEST_F(GameResourceManagerTest, AsynchronousLoadsCallBackAtOnceOnAHitAndLaterOtherwise) {
    std::shared_ptr<Host::Template> got;
    int calls = 0;
    manager->LoadAsync<Host::Template>("prefab/Bolt", [&](std::shared_ptr<Host::Template> t) {
        got = std::move(t);
        ++calls;
    });
    // No frame has run yet, so an uncached load must not call back from inside LoadAsync.
    EXPECT_EQ(calls, 0);
    Step(2);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(manager->IsCached("prefab/Bolt"));

    bool wrongType = false;
    // The path is cached as a template, so this counts as a hit and answers null at once. The
    // count goes from 1 to 2 with no Step in between.
    manager->LoadAsync<Host::TextAsset>("prefab/Bolt", [&](std::shared_ptr<Host::TextAsset> t) {
        wrongType = t == nullptr;
        ++calls;
    });
    EXPECT_EQ(calls, 2);  // before LoadAsync returned
    EXPECT_TRUE(wrongType);
    // The path is cached, so a callback would be due inside this very call, which is where an
    // unchecked empty one would fail.
    manager->LoadAsync<Host::Template>("prefab/Bolt", nullptr);  // an empty callback is skipped
}

TEST_F(GameResourceManagerTest, SourcesWithoutALoaderAndUnsafePathsAreRefused) {
    EXPECT_EQ(manager->Load<Host::Template>("prefab/Bolt", LoadType::RemoteServer), nullptr);
    EXPECT_EQ(logs().Count("未找到加载器: RemoteServer", Host::LogType::Error), 1);
    // Counts null answers: `!t` adds 1 for a null pointer and 0 for a real one.
    int nulls = 0;
    manager->LoadAsync<Host::Template>(
        "prefab/Bolt", [&](std::shared_ptr<Host::Template> t) { nulls += !t; }, LoadType::RemoteServer);
    EXPECT_EQ(nulls, 1);
    // One line from the synchronous load and one from the asynchronous one.
    EXPECT_EQ(logs().Count("未找到加载器: RemoteServer"), 2);

    // A path built from data that would leave its folder is refused before any loader runs.
    for (const char* path : {"../prefab/Bolt", "prefab/../../etc/passwd", "/etc/passwd", "prefab\\..\\x"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(manager->Load<Host::TextAsset>(path), nullptr);
        EXPECT_EQ(manager->Load<Host::TextAsset>(path, LoadType::RemoteServer), nullptr);
        manager->LoadAsync<Host::TextAsset>(
            path, [&](std::shared_ptr<Host::TextAsset> t) { nulls += !t; }, LoadType::StreamingAssets);
    }
    // One null from the RemoteServer load above plus one for each of the four paths.
    EXPECT_EQ(nulls, 5);
    // Four paths times three calls each: every refused call logs its own line.
    EXPECT_EQ(logs().Count("资源路径不安全，拒绝加载", Host::LogType::Error), 12);
    // Still 2, although four of the refused calls asked for RemoteServer: the path is checked
    // before a loader is looked up.
    EXPECT_EQ(logs().Count("未找到加载器"), 2);
}

TEST_F(GameResourceManagerTest, ThePackagedFolderLoadsAcrossFramesAndOnlyItsThreeTypes) {
    EXPECT_EQ(manager->Load<Host::TextAsset>("notes.txt", LoadType::StreamingAssets), nullptr);
    EXPECT_EQ(logs().Count("StreamingAssets不支持同步加载，建议使用异步方法", Host::LogType::Warning), 1);

    // Shared by the unsupported type here and the missing file below; the final zero covers both.
    int calls = 0;
    manager->LoadAsync<Host::Template>(
        "notes.txt", [&](std::shared_ptr<Host::Template>) { ++calls; }, LoadType::StreamingAssets);
    // Checked without stepping a frame: an unsupported type is refused inside LoadAsync itself.
    EXPECT_EQ(logs().Count("不支持的资源类型: Template", Host::LogType::Error), 1);

    std::shared_ptr<Host::TextAsset> text;
    manager->LoadAsync<Host::TextAsset>(
        "notes.txt", [&](std::shared_ptr<Host::TextAsset> t) { text = std::move(t); }, LoadType::StreamingAssets);
    ASSERT_TRUE(StepUntil([&] { return text != nullptr; }));
    EXPECT_EQ(text->text(), "streamed");
    EXPECT_TRUE(manager->IsCached("notes.txt"));

    manager->LoadAsync<Host::TextAsset>(
        "missing.txt", [&](std::shared_ptr<Host::TextAsset>) { ++calls; }, LoadType::StreamingAssets);
    // A missing file shows itself by its log line and not by a null answer, so the wait is on the
    // log. The two frames after it give a late callback the time to arrive.
    ASSERT_TRUE(StepUntil([&] { return logs().Count("加载文本失败: ", Host::LogType::Error) == 1; }));
    Step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameResourceManagerTest, AnAbandonedPackagedFolderLoadNeverCallsBack) {
    int calls = 0;
    manager->LoadAsync<Host::TextAsset>(
        "notes.txt", [&](std::shared_ptr<Host::TextAsset>) { ++calls; }, LoadType::StreamingAssets);
    world().DestroyImmediate(manager->gameObject());  // the routine and its request go with it
    Step(5);
    EXPECT_EQ(calls, 0);
}

// The main bundle is named Android, and each bundle line is followed by the folder that goes into
// it. No dependency is written here: ui needs art because the Hero sprite takes its texture from
// Art/Sheet.json.
constexpr const char* kLayout = R"(main Android
bundle art
Art
bundle ui
UI
bundle lone
Lone
)";

// Packs three folders into bundles under Android/. Art and UI depend on each other in one
// direction, while Lone stands apart, so tests can compare loads with and without a dependency.
class ABManagerTest : public Host::Testing::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        WriteContent("Art/Sheet.json", R"({"asset": "Host.Texture2D", "fields": {"width": 64, "height": 64}})");
        WriteContent("UI/Hero.json", R"({"asset": "Host.Sprite", "fields": {"texture": {"asset": "Art/Sheet.json"},
            "rect": {"x": 0, "y": 0, "width": 32, "height": 32}}})");
        // A texture with a sprite cut from it: one name that finds two assets.
        WriteContent("UI/Badges.json", R"({"asset": "Host.Texture2D", "fields": {"width": 64, "height": 32},
            "sprites": [{"name": "gold", "rect": {"x": 0, "y": 0, "width": 32, "height": 32}}]})");
        WriteContent("Lone/readme.txt", "alone");
        std::string error;
        // A failed assertion here ends SetUp, and gtest then skips the test body, so no test runs
        // with `ab` still null.
        ASSERT_TRUE(Pack(kLayout, &error, ContentDir() + "/Android")) << error;
        ab = Create("Bundles")->AddComponent<ABManager>();
    }
    ABManager* ab = nullptr;
};

TEST_F(ABManagerTest, TheFirstLoadReadsTheMainBundleOnceAndDependenciesOnce) {
    ASSERT_NE(ab->LoadAssetBundle("ui"), nullptr);
    auto manifest = ABManager::Manifest();
    ASSERT_NE(manifest, nullptr);
    // Nobody asked for art by name; it is registered because ui depends on it.
    EXPECT_TRUE(ABManager::IsLoaded("art"));
    ASSERT_NE(ab->LoadAssetBundle("lone"), nullptr);
    // The same manifest after a second bundle shows that the main bundle was not read again.
    EXPECT_EQ(ABManager::Manifest(), manifest);
    EXPECT_NE(ab->LoadAssetBundle("ui"), nullptr);
    auto hero = ab->LoadResources<Host::Sprite>("ui", "Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(ab->LoadResources<Host::TextAsset>("ui", "Hero"), nullptr);
    EXPECT_EQ(static_cast<int>(logs().Messages(Host::LogType::Error).size()),
              0);  // a second read of a file would be refused

    // An unknown name must pass quietly; the zero error count at the end of the test covers this
    // call too.
    ab->UnloadRes("nothing");
    ab->ClearAB();
    EXPECT_FALSE(ABManager::IsLoaded("ui"));
    EXPECT_EQ(ABManager::Manifest(), nullptr);
    ASSERT_NE(ab->LoadAssetBundle("ui"), nullptr);
    EXPECT_NE(ABManager::Manifest(), nullptr);
    // A manifest other than the one before the clear means that the main bundle was read anew.
    EXPECT_NE(ABManager::Manifest(), manifest);
    EXPECT_EQ(static_cast<int>(logs().Messages(Host::LogType::Error).size()), 0);
}

TEST_F(ABManagerTest, AsynchronousLoadsWaitForEveryDependencyAndShareReads) {
    std::shared_ptr<Host::AssetBundle> first, second;
    ab->LoadAssetBundleAsync("ui", [&](std::shared_ptr<Host::AssetBundle> b) {
        first = std::move(b);
        // Checked inside the callback, because the dependency must be registered by the time the
        // caller gets the bundle, not merely some frames later.
        EXPECT_TRUE(ABManager::IsLoaded("art"));
    });
    // Issued before any frame has run, while the first request is still open, so both must end up
    // with one shared bundle.
    ab->LoadAssetBundleAsync("ui", [&](std::shared_ptr<Host::AssetBundle> b) { second = std::move(b); });
    ASSERT_TRUE(StepUntil([&] { return first && second; }));
    EXPECT_EQ(first, second);
    EXPECT_EQ(static_cast<int>(logs().Messages(Host::LogType::Error).size()), 0);

    std::shared_ptr<Host::Asset> hero;
    ab->LoadResourcesAsync("ui", "Hero", [&](std::shared_ptr<Host::Asset> a) { hero = std::move(a); });
    ASSERT_TRUE(StepUntil([&] { return hero != nullptr; }));
    int nulls = 0;
    ab->LoadResourcesAsync<Host::TextAsset>("ui", "Missing", [&](std::shared_ptr<Host::TextAsset> a) { nulls += !a; });
    ab->LoadResourcesAsync("nowhere", "Hero", [&](std::shared_ptr<Host::Asset> a) { nulls += !a; });
    ASSERT_TRUE(StepUntil([&] { return nulls == 2; }));
    EXPECT_EQ(logs().Count("未能加载资源包", Host::LogType::Error), 2);
    EXPECT_EQ(logs().Count("目标包加载出错", Host::LogType::Error), 1);
    EXPECT_FALSE(ABManager::IsLoaded("nowhere"));

    ab->LoadAssetBundleAsync("", [&](std::shared_ptr<Host::AssetBundle>) { ++nulls; });
    EXPECT_EQ(logs().Count("加载的AB包不能为空", Host::LogType::Error), 1);
    EXPECT_EQ(ab->LoadAssetBundle(""), nullptr);
    EXPECT_EQ(logs().Count("请输入ab包名称", Host::LogType::Error), 1);
    // Frames for a late answer to the empty name. `nulls` stays at 2 because that request logs an
    // error and never calls back.
    Step(2);
    EXPECT_EQ(nulls, 2);
}

// The generic form loads by name alone and then casts: an asset of another type gives null with
// no error line, and of two assets under one name it takes the one the name finds.
TEST_F(ABManagerTest, TheGenericAsynchronousLoadFindsByNameAndThenCasts) {
    std::shared_ptr<Host::Sprite> hero, badgeSprite;
    std::shared_ptr<Host::Texture2D> badgeTexture;
    int answers = 0;
    ab->LoadResourcesAsync<Host::Sprite>("ui", "Hero", [&](std::shared_ptr<Host::Sprite> a) {
        hero = std::move(a);
        ++answers;
    });
    ab->LoadResourcesAsync<Host::Sprite>("ui", "Badges", [&](std::shared_ptr<Host::Sprite> a) {
        badgeSprite = std::move(a);
        ++answers;
    });
    ab->LoadResourcesAsync<Host::Texture2D>("ui", "Badges", [&](std::shared_ptr<Host::Texture2D> a) {
        badgeTexture = std::move(a);
        ++answers;
    });
    ab->LoadResourcesAsync<Host::TextAsset>("ui", "Hero", [&](std::shared_ptr<Host::TextAsset> a) {
        EXPECT_EQ(a, nullptr);
        ++answers;
    });
    // Waits for the number of answers and not for the pointers: two of the four answers are null,
    // so a wait for non-null values would not end.
    ASSERT_TRUE(StepUntil([&] { return answers == 4; }));
    EXPECT_NE(hero, nullptr);
    EXPECT_EQ(badgeSprite, nullptr) << "the name finds the texture, which is no sprite";
    ASSERT_NE(badgeTexture, nullptr);
    EXPECT_EQ(badgeTexture->name(), "Badges");
    EXPECT_EQ(logs().Count("未能加载资源包", Host::LogType::Error), 0);
    // The typed form still picks by type: the sprite cut from the texture.
    std::shared_ptr<Host::Asset> typed;
    ab->LoadResourcesAsync("ui", "Badges", Host::TypeRegistry::Of<Host::Sprite>(),
                           [&](std::shared_ptr<Host::Asset> a) { typed = std::move(a); });
    ASSERT_TRUE(StepUntil([&] { return typed != nullptr; }));
    EXPECT_EQ(typed->name(), "gold");
}

TEST_F(ABManagerTest, AnUnreadableBundleIsNeverRegisteredAndIsTriedAgain) {
    // Replaces the packed file with plain text, keeping its name, so the bundle is found but
    // cannot be read.
    WriteContent("Android/lone", "not a bundle");
    EXPECT_EQ(ab->LoadAssetBundle("lone"), nullptr);
    EXPECT_FALSE(ABManager::IsLoaded("lone"));
    EXPECT_EQ(static_cast<int>(logs().Messages(Host::LogType::Error).size()), 1);
    // Mended on disk, the next load reads it.
    std::string error;
    ASSERT_TRUE(Pack(kLayout, &error, ContentDir() + "/Android")) << error;
    // Success here shows that the earlier failure left nothing behind that blocks the name.
    EXPECT_NE(ab->LoadAssetBundle("lone"), nullptr);

    // Names that would leave the bundle folder are refused before any file is read.
    EXPECT_EQ(ab->LoadAssetBundle("../Android/lone"), nullptr);
    EXPECT_EQ(ab->LoadResources("/etc/passwd", "x"), nullptr);
    EXPECT_EQ(logs().Count("资源包名称不安全，拒绝加载", Host::LogType::Error), 2);
}

TEST_F(ABManagerTest, ATruncatedMainBundleGivesACleanNull) {
    std::string main;
    {
        // The inner scope closes the stream before the same file is written again below.
        std::ifstream in(ContentDir() + "/Android/Android", std::ios::binary);
        main.assign(std::istreambuf_iterator<char>(in), {});
    }
    WriteContent("Android/Android", main.substr(0, main.size() / 2));
    EXPECT_EQ(ab->LoadAssetBundle("ui"), nullptr);
    // One broken main bundle gives one error line, not one for each bundle that could not follow,
    // and neither ui nor its dependency is registered.
    EXPECT_EQ(static_cast<int>(logs().Messages(Host::LogType::Error).size()), 1);
    EXPECT_FALSE(ABManager::IsLoaded("ui"));
    EXPECT_FALSE(ABManager::IsLoaded("art"));
    EXPECT_EQ(ABManager::Manifest(), nullptr);
}

}  // namespace
