#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/assets/Resources.h"
#include "host/loop/Application.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/ContentFixture.h"

namespace QorSettingsTest {

using Qor::Settings::ProjectSettings;
using Qor::Settings::SerializedPathAttribute;
using Qor::Settings::SerializedUtils;

class LogFileSettings : public Qor::Settings::QorProjectSetting<LogFileSettings> {
public:
    int expireDays = 0;
};
class MissingSettings : public Qor::Settings::QorProjectSetting<MissingSettings> {};

// A data asset stored under a plain path, written the way an editor on another system writes it.
class PlainAsset : public Qor::Settings::ScriptableObjectSingleton<PlainAsset> {
public:
    static const SerializedPathAttribute& SerializedPath() {
        static const SerializedPathAttribute attribute("Config\\Plain\\plain.asset");
        return attribute;
    }
};
class Unmarked : public Qor::Settings::ScriptableObjectSingleton<Unmarked> {};

namespace {
const Host::TypeRegistration kLogFileSettings = Host::RegisterType<LogFileSettings>("QorSettingsTest.LogFileSettings")
                                                    .Base<Host::DataAsset>()
                                                    .Field("expireDays", &LogFileSettings::expireDays);
const Host::TypeRegistration kPlainAsset =
    Host::RegisterType<PlainAsset>("QorSettingsTest.PlainAsset").Base<Host::DataAsset>();

constexpr const char* kLogFilePath = "Assets/Qor Settings/Resources/LogFileSettings.asset";
constexpr const char* kMissingPath = "Assets/Qor Settings/Resources/MissingSettings.asset";

class ProjectSettingsTest : public Host::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Resources/LogFileSettings.json",
                     R"({"asset": "QorSettingsTest.LogFileSettings", "fields": {"expireDays": 7}})");
        // Under the plain asset's file name: a plain path must never fall back to it.
        WriteContent("Resources/plain.json", R"({"asset": "QorSettingsTest.PlainAsset", "fields": {}})");
    }
    // Installs a loader (forgetting what the last one was asked) that records the paths it is asked for and answers
    // with `answer`.
    void InstallLoader(std::shared_ptr<Host::DataAsset> answer = nullptr) {
        asked.clear();
        SerializedUtils::SetSerializedLoader([this, answer](const std::string& path) {
            asked.push_back(path);
            return answer;
        });
    }
    std::vector<std::string> asked;
};

TEST_F(ProjectSettingsTest, BuiltInResourcesAnswerByTypeNameAndTheInstanceIsKept) {
    const auto first = ProjectSettings::Get<LogFileSettings>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->expireDays, 7);
    EXPECT_EQ(ProjectSettings::Get<LogFileSettings>(), first);

    // A loader installed later is not asked: the loaded instance stays.
    InstallLoader(std::make_shared<LogFileSettings>());
    EXPECT_EQ(ProjectSettings::Get<LogFileSettings>(), first);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(logs().Count("", Host::LogType::Error), 0);
}

TEST_F(ProjectSettingsTest, LoaderFirstThenBuiltInResources) {
    // A loader that knows nothing: the built-in resources still answer, and it is asked once.
    InstallLoader();
    const auto builtIn = ProjectSettings::Get<LogFileSettings>();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->expireDays, 7);
    EXPECT_EQ(ProjectSettings::Get<LogFileSettings>(), builtIn);
    EXPECT_EQ(asked, std::vector<std::string>{kLogFilePath});

    // A loader that holds the asset wins over the built-in resources.
    SerializedUtils::UnloadAll();
    Step();
    auto held = std::make_shared<LogFileSettings>();
    held->expireDays = 30;
    InstallLoader(held);
    EXPECT_EQ(ProjectSettings::Get<LogFileSettings>(), held);
}

TEST_F(ProjectSettingsTest, DestroyedSettingsAreLoadedAgain) {
    const auto first = ProjectSettings::Get<LogFileSettings>();
    ASSERT_NE(first, nullptr);
    world().Destroy(first.get());
    Step();
    ASSERT_TRUE(first->IsDestroyed());

    const auto second = ProjectSettings::Get<LogFileSettings>();
    ASSERT_TRUE(Host::IsAlive(second.get()));
    EXPECT_NE(second, first);
    EXPECT_EQ(second->expireDays, 7);
    // The path cache dropped the dead entry and holds the new object: a loader installed now is
    // not needed to find it again.
    InstallLoader();
    EXPECT_EQ(SerializedUtils::LoadSerializedFile<LogFileSettings>(), second);
    EXPECT_TRUE(asked.empty());
}

TEST_F(ProjectSettingsTest, ReloadNeverAnswersWithTheAssetBeingDestroyed) {
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "tool mode");
        Host::Application::Current()->playing = playing;
        const auto old = ProjectSettings::Get<LogFileSettings>();
        ASSERT_NE(old, nullptr);

        const auto fresh = LogFileSettings::Reload();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(old->IsDestroyed(), !playing);  // deferred while playing, at once in tool mode
        Step();
        EXPECT_TRUE(old->IsDestroyed());
        EXPECT_TRUE(Host::IsAlive(fresh.get()));
        EXPECT_EQ(ProjectSettings::Get<LogFileSettings>(), fresh);
    }
    Host::Application::Current()->playing = true;
}

TEST_F(ProjectSettingsTest, UnloadAllDestroysEveryCachedAssetAndTheNextAccessReloads) {
    const auto first = ProjectSettings::Get<LogFileSettings>();
    ASSERT_NE(first, nullptr);
    SerializedUtils::UnloadAll();
    Step();
    EXPECT_TRUE(first->IsDestroyed());
    const auto again = ProjectSettings::Get<LogFileSettings>();
    ASSERT_TRUE(Host::IsAlive(again.get()));
    EXPECT_NE(again, first);
}

TEST_F(ProjectSettingsTest, MissingSettingsReadAsNoneWithOneErrorLinePerAccess) {
    InstallLoader();
    for (int access = 1; access <= 3; ++access) {
        EXPECT_EQ(ProjectSettings::Get<MissingSettings>(), nullptr);
        EXPECT_EQ(logs().Count("", Host::LogType::Error), access);
        EXPECT_EQ(logs().Count(std::string("Load serialized file failed: ") + kMissingPath, Host::LogType::Error),
                  access);
    }
    EXPECT_EQ(asked.size(), 3u);  // failures are not remembered
}

TEST_F(ProjectSettingsTest, PlainPathsGoThroughTheLoaderOnly) {
    // No loader: the loader error and the typed error, and no built-in lookup by file name.
    EXPECT_EQ(PlainAsset::Instance(), nullptr);
    EXPECT_EQ(
        logs().Messages(Host::LogType::Error),
        (std::vector<std::string>{"Qor.Settings.SerializedUtils.SerializedLoader == NULL, load serialized file failed: "
                                  "Config/Plain/plain.asset",
                                  "Load serialized file failed: Config/Plain/plain.asset"}));

    // An asset of another type at the path reads as none.
    logs().Clear();
    InstallLoader(std::make_shared<LogFileSettings>());
    EXPECT_EQ(PlainAsset::Instance(), nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"Config/Plain/plain.asset"});
    EXPECT_EQ(logs().Messages(Host::LogType::Error),
              std::vector<std::string>{"Load serialized file failed: Config/Plain/plain.asset"});

    // The path cache keeps the other asset until it is unloaded.
    auto plain = std::make_shared<PlainAsset>();
    InstallLoader(plain);
    EXPECT_EQ(PlainAsset::Instance(), nullptr);
    EXPECT_TRUE(asked.empty());
    SerializedUtils::UnloadAll();
    Step();
    EXPECT_EQ(PlainAsset::Instance(), plain);
}

TEST_F(ProjectSettingsTest, SerializedPaths) {
    EXPECT_EQ(SerializedUtils::GetSerializedPath<LogFileSettings>(), kLogFilePath);
    EXPECT_EQ(SerializedUtils::GetRuntimeSerializedPath<LogFileSettings>(), kLogFilePath);
    EXPECT_EQ(SerializedUtils::GetSerializedPath<PlainAsset>(), "Config/Plain/plain.asset");
    EXPECT_TRUE(SerializedUtils::IsSerializedAsProjectSetting<LogFileSettings>());
    EXPECT_FALSE(SerializedUtils::IsSerializedAsProjectSetting<PlainAsset>());
    EXPECT_FALSE(SerializedUtils::IsSerializedAsProjectSetting<Unmarked>());
    EXPECT_EQ(SerializedPathAttribute(std::nullopt).Path(), std::nullopt);

    EXPECT_EQ(SerializedUtils::GetRuntimeSerializedPath(std::string("ProjectSettings/Qor Settings/Resources")),
              "Assets/Qor Settings/Resources");
    EXPECT_EQ(SerializedUtils::GetRuntimeSerializedPath(std::string("ProjectSettings/a/ProjectSettings")),
              "Assets/a/Assets");
    EXPECT_EQ(SerializedUtils::GetRuntimeSerializedPath(std::nullopt), std::nullopt);

    EXPECT_EQ(SerializedUtils::GetSerializedPath<Unmarked>(), "");
    EXPECT_EQ(logs().Messages(Host::LogType::Error),
              std::vector<std::string>{"请使用SerializedPathAttribute为类型'Unmarked'指定存档路径!"});
}

}  // namespace
}  // namespace QorSettingsTest
