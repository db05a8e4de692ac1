#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/ContentFixture.h"
#include "resources/Runtime/ResourceMgr.h"

namespace QorResourcesTest {

using Qor::ResourceMgr;

class StreamingSettings : public Qor::Settings::QorProjectSetting<StreamingSettings> {
public:
    std::string source;
};
class QualityConfig : public Qor::Settings::QorProjectSetting<QualityConfig> {
public:
    std::string source;
};

namespace {
const Host::TypeRegistration kStreaming = Host::RegisterType<StreamingSettings>("QorResourcesTest.StreamingSettings")
                                              .Base<Host::DataAsset>()
                                              .Field("source", &StreamingSettings::source);
const Host::TypeRegistration kQuality = Host::RegisterType<QualityConfig>("QorResourcesTest.QualityConfig")
                                            .Base<Host::DataAsset>()
                                            .Field("source", &QualityConfig::source);

std::string Settings(const char* type, const char* source) {
    return std::string(R"({"asset": "QorResourcesTest.)") + type + R"(", "fields": {"source": ")" + source + "\"}}";
}

class ResourceMgrTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Resources/Assets/Qor Settings/Resources/StreamingSettings.json",
                     Settings("StreamingSettings", "resource system"));
        WriteContent("Resources/StreamingSettings.json", Settings("StreamingSettings", "built-in"));
        WriteContent("Resources/QualityConfig.json", Settings("QualityConfig", "built-in"));
        WriteContent("Resources/Assets/Config/items.bytes", "id,name\n1,coin\n");
    }
};

TEST_F(ResourceMgrTest, InitInstallsTheSettingsLoader) {
    ResourceMgr::Init();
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
    auto stream = ResourceMgr::LoadTextUnmanagedStream("Assets/Config/items.bytes");
    ASSERT_NE(stream, nullptr);
    std::weak_ptr<Host::TextAsset> asset = Host::Resources::Load<Host::TextAsset>("Assets/Config/items");
    ASSERT_FALSE(asset.expired());

    // Released by everyone else, the asset still backs the stream.
    Host::Resources::UnloadAsset(asset.lock().get());
    EXPECT_FALSE(asset.expired());
    std::array<std::byte, 64> buffer{};
    const auto n = stream->Read(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), n), "id,name\n1,coin\n");

    stream->Close();
    EXPECT_TRUE(asset.expired());
}

TEST_F(ResourceMgrTest, FailedLoadsAreErrorLinesAndNull) {
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"Assets/Config/none.bytes", "[ResourceMgr] Failed to load text asset: Assets/Config/none.bytes."},
        {"StreamingSettings.asset", "[ResourceMgr] Error asset type QorResourcesTest::StreamingSettings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        logs().Clear();
        EXPECT_EQ(ResourceMgr::LoadTextUnmanagedStream(c.path), nullptr);
        EXPECT_EQ(logs().Messages(Host::LogType::Error), std::vector<std::string>{c.error});
    }

    logs().Clear();
    EXPECT_EQ(ResourceMgr::LoadResource<Host::TextAsset>(""), nullptr);
    EXPECT_EQ(logs().Messages(Host::LogType::Error),
              std::vector<std::string>{"Failed to load Host::TextAsset, empty path"});
    EXPECT_NE(ResourceMgr::LoadResource<Host::TextAsset>("Assets/Config/items.bytes"), nullptr);
    EXPECT_EQ(ResourceMgr::LoadResource<QualityConfig>("Assets/Config/items.bytes"), nullptr);
}

}  // namespace
}  // namespace QorResourcesTest
