/*
 * Boots the resource system on a test host and checks that settings, text streams and typed loads
 * are served from packed bundles, with the built-in resources as fallback. The fixture writes
 * content files, packs two folders into bundles and, once start-up is done, installs a hand-made
 * manifest that leads from an address to a content path and from there to a bundle. A test has to
 * call Init() before it loads by address, because Init() is what brings that manifest in. The
 * checks then read the returned object, the handle's reference count and the error log.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/assets/TextAsset.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/SpriteAtlasManager.h"
#include "host/testing/BundleFixture.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Bundle/CacheWatcher.h"
#include "resources/Runtime/ResourceMgr.h"

namespace QorResourcesTest {

using Qor::ResourceMgr;

// Stored twice, in a bundle and among the built-in resources, with a different `source` in each
// copy, so the loaded value tells which copy won.
class StreamingSettings : public Qor::Settings::QorProjectSetting<StreamingSettings> {
public:
    std::string source;
};
// Written under Resources alone and given no address in the manifest, so loading it has to take
// the fallback.
class QualityConfig : public Qor::Settings::QorProjectSetting<QualityConfig> {
public:
    std::string source;
};

namespace {
// The registered name must equal the "asset" string that Settings() writes, and the field name
// must equal its key under "fields".
const Host::TypeRegistration kStreaming = Host::RegisterType<StreamingSettings>("QorResourcesTest.StreamingSettings")
                                              .Base<Host::DataAsset>()
                                              .Field("source", &StreamingSettings::source);
const Host::TypeRegistration kQuality = Host::RegisterType<QualityConfig>("QorResourcesTest.QualityConfig")
                                            .Base<Host::DataAsset>()
                                            .Field("source", &QualityConfig::source);

// Builds the JSON of one settings asset: Settings("QualityConfig", "built-in") gives {"asset":
// "QorResourcesTest.QualityConfig", "fields": {"source": "built-in"}}. The arguments go in
// unescaped, so they must hold no quotes or backslashes.
std::string Settings(const char* type, const char* source) {
    return std::string(R"({"asset": "QorResourcesTest.)") + type + R"(", "fields": {"source": ")" + source + "\"}}";
}

// The resource system's assets are packed into bundles and named by the manifest's addresses (the
// project paths the loaders ask); the built-in settings stay packaged resources.
class ResourceMgrTest : public Host::Testing::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        WriteContent("Settings/StreamingSettings.json", Settings("StreamingSettings", "resource system"));
        WriteContent("Resources/StreamingSettings.json", Settings("StreamingSettings", "built-in"));
        WriteContent("Resources/QualityConfig.json", Settings("QualityConfig", "built-in"));
        WriteContent("Config/items.bytes", "id,name\n1,coin\n");
        WriteContent("Resources/ResourceSettings.json", R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {}})");
        std::string error;
        // Packing comes after the writes because it takes the Settings and Config folders as they
        // are on disk, one bundle for each.
        ASSERT_TRUE(Pack("main Main\nsource core\nversion 1\nautoload\nbundle settings\nSettings\nbundle config\nConfig\n", &error,
                         ContentDir() + "/AssetBundles"))
            << error;
    }
    // Assets are let go before the bundles they came from, and the base fixture goes last.
    void TearDown() override {
        Qor::ResourceManagement::AssetManager::UnloadAll();
        Qor::ResourceManagement::BundleManager::UnloadAllBundles(true);
        BundleFixture::TearDown();
    }
    // Fills the lookup tables by hand. "Assets/Config/items.bytes" leads to "Config/items.bytes",
    // which leads to bundle "config", whose record says it ships in the package, so no download is
    // needed.
    void UseManifest() {
        using namespace Qor::ResourceManagement;
        auto datas = std::make_unique<BundleDatas>();
        for (const char* name : {"settings", "config"}) {
            auto data = std::make_shared<BundleData>();
            data->bundleName = name;
            data->bundleInPack = true;
            datas->Datas.Add(name, data);
        }
        datas->Names.Add("Settings/StreamingSettings.json", BundleName{"settings"});
        datas->Names.Add("Config/items.bytes", BundleName{"config"});
        datas->AddAddress("", "Assets/Qor Settings/Resources/StreamingSettings.asset", "Settings/StreamingSettings.json");
        // A second address for the same asset; the failure test uses it to reach something that
        // exists but is not text.
        datas->AddAddress("", "StreamingSettings.asset", "Settings/StreamingSettings.json");
        datas->AddAddress("", "Assets/Config/items.bytes", "Config/items.bytes");
        auto manifest = std::make_shared<BundleManifest>();
        ASSERT_TRUE(manifest->ReadFromData(std::move(datas)));
        BundleManager::SetManifest(manifest);
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves just this helper, so
    // the calling test still runs on.
    void Init() {
        auto init = ResourceMgr::Init();
        ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
        init.Result();
        // The cache watcher's scan, which the start does not wait for: one still on the pool when
        // the host goes could not come back to its main thread.
        ASSERT_TRUE(StepUntil([] { return Qor::ResourceManagement::CacheWatcher::Ready(); }));
        UseManifest();
    }
};

TEST_F(ResourceMgrTest, InitInstallsTheSettingsLoader) {
    EXPECT_FALSE(ResourceMgr::Initialized());
    Init();
    EXPECT_TRUE(ResourceMgr::Initialized());
    const auto streaming = Qor::Settings::ProjectSettings::Get<StreamingSettings>();
    ASSERT_NE(streaming, nullptr);
    EXPECT_EQ(streaming->source, "resource system");
    // A path the resource system does not hold falls back to the built-in resources.
    const auto quality = Qor::Settings::ProjectSettings::Get<QualityConfig>();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->source, "built-in");
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
}

TEST_F(ResourceMgrTest, TextStreamHoldsTheAssetUntilDisposed) {
    Init();
    auto stream = ResourceMgr::LoadTextUnmanagedStream("Assets/Config/items.bytes");
    ASSERT_NE(stream, nullptr);
    const auto handle = Qor::ResourceManagement::AssetManager::FindAsset("Assets/Config/items.bytes");
    ASSERT_NE(handle, nullptr);
    // This reference keeps the object alive after its handle lets go, so that unloaded() can still
    // be asked at the end.
    const auto asset = std::dynamic_pointer_cast<Host::TextAsset>(handle->asset);
    ASSERT_NE(asset, nullptr);

    // A collection leaves it: the stream's reference holds it.
    ResourceMgr::Collect();
    EXPECT_FALSE(handle->disposed);
    std::array<std::byte, 64> buffer{};
    // One read takes the whole file: 8 bytes for the first line and 7 for the second make n 15,
    // well within the 64-byte buffer.
    const auto n = stream->Read(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), n), "id,name\n1,coin\n");

    stream->Close();
    // Closing only gives the reference back; the unloading itself waits for the next Collect().
    EXPECT_EQ(handle->references, 0) << "exactly the stream's reference";
    ResourceMgr::Collect();
    EXPECT_TRUE(asset->unloaded()) << "the bytes go with the handle";
}

TEST_F(ResourceMgrTest, FailedLoadsAreErrorLinesAndNull) {
    Init();
    struct Case {
        const char* path;
        const char* error;
    };
    // The first path has no address at all. The second resolves to a settings asset, so the load
    // works and the type is what fails.
    const Case cases[] = {
        {"Assets/Config/none.bytes", "[ResourceMgr] Failed to load text asset: Assets/Config/none.bytes."},
        {"StreamingSettings.asset", "[ResourceMgr] Error asset type QorResourcesTest::StreamingSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case so that the count of 1 below belongs to this path alone.
        logs().Clear();
        EXPECT_EQ(ResourceMgr::LoadTextUnmanagedStream(c.path), nullptr);
        EXPECT_EQ(logs().Count(c.error, Host::LogType::Error), 1);
    }

    logs().Clear();
    EXPECT_EQ(ResourceMgr::LoadResource<Host::TextAsset>(""), nullptr);
    EXPECT_EQ(logs().Messages(Host::LogType::Error),
              std::vector<std::string>{"Failed to load Host::TextAsset, empty path"});
    // The path loads as text, which shows that the null on the next line comes from the requested
    // type and not from a missing asset.
    EXPECT_NE(ResourceMgr::LoadResource<Host::TextAsset>("Assets/Config/items.bytes"), nullptr);
    EXPECT_EQ(ResourceMgr::LoadResource<QualityConfig>("Assets/Config/items.bytes"), nullptr);
}

TEST_F(ResourceMgrTest, InitAnswersTheHostsSpriteAtlasRequests) {
    EXPECT_TRUE(Host::SpriteAtlasManager::atlasRequested().Empty());
    Init();
    // A count of exactly one also catches a start that would subscribe twice.
    EXPECT_EQ(Host::SpriteAtlasManager::atlasRequested().Count(), 1u);
}

}  // namespace
}  // namespace QorResourcesTest
