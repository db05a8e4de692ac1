/*
 * Loads small files written under Resources/ and checks which object, kind and log lines come
 * back. The fixture writes the files before each test, and the registrations near the top let JSON
 * name the test's own types. Resources caches what it loads, so repeated loads are compared by
 * pointer, and a new object is expected after an unload or a destroy. Destruction and asynchronous
 * loads take effect at a frame's end or on the next frame, which the tests bring about with Step.
 */
#include <gtest/gtest.h>

#include "host/assets/Resources.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/ContentFixture.h"

namespace AssetsTest {

using namespace Host;

enum class Mode { Easy, Hard };

// The initialisers matter: a field the file leaves out or gives a bad value keeps them, as the
// partial file below shows with maxLevel 10 and Mode::Easy. loadedSteps is not registered as a
// field, so it changes through the OnLoaded hook and not from JSON.
class GameSettings : public DataAsset {
public:
    int maxLevel = 10;
    std::string server = "default";
    std::vector<float> speeds;
    Mode mode = Mode::Easy;
    std::shared_ptr<TextAsset> notes;
    int loadedSteps = 0;
    void OnLoaded() { ++loadedSteps; }
};

namespace {
// These namespace-scope constants register the types during static initialisation, so the names
// are known before a test loads a file that uses them. Within one source file they initialise in
// order, the enum before the class that has a field of it.
const EnumRegistration kMode = RegisterEnum<Mode>("Test.Mode").Value("Easy", Mode::Easy).Value("Hard", Mode::Hard);
const TypeRegistration kSettings = RegisterType<GameSettings>("Test.GameSettings")
                                       .Base<DataAsset>()
                                       .Field("maxLevel", &GameSettings::maxLevel)
                                       .Field("server", &GameSettings::server)
                                       .Field("speeds", &GameSettings::speeds)
                                       .Field("mode", &GameSettings::mode)
                                       .Field("notes", &GameSettings::notes)
                                       .AfterLoad(&GameSettings::OnLoaded);

class ResourcesTest : public Testing::ContentFixture {
protected:
    void Write(const std::string& rel, const std::string& text) { WriteContent("Resources/" + rel, text); }
    // The content decides the kind: an "asset" key makes a data asset, a "template" key a
    // template, and JSON with neither, like the items array, loads as text.
    void SetUp() override {
        ContentFixture::SetUp();
        Write("Config/hello.txt", "h\xC3\xA9llo");
        Write("Settings/GameSettings.json", R"({"asset": "Test.GameSettings", "fields": {
            "maxLevel": 42, "server": "eu", "speeds": [1.5, 2], "mode": "Hard", "notes": {"asset": "Config/hello"}}})");
        Write("prefab/Coin.json", R"({"template": {"name": "Coin", "components": []}})");
        Write("Tables/items.json", R"([{"id": 1}])");
    }
};

TEST_F(ResourcesTest, AssetsByPathAndType) {
    auto hello = Resources::Load<TextAsset>("Config/hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text(), "h\xC3\xA9llo");
    // The accented letter takes two bytes in UTF-8, so five characters make six bytes.
    EXPECT_EQ(hello->bytes().size(), 6u);
    EXPECT_EQ(hello->name(), "hello");
    EXPECT_EQ(hello->path(), "Config/hello");

    auto settings = Resources::Load<GameSettings>("Settings/GameSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->maxLevel, 42);
    EXPECT_EQ(settings->server, "eu");
    EXPECT_EQ(settings->speeds, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(settings->mode, Mode::Hard);
    EXPECT_EQ(settings->notes, hello);  // the referenced asset is the cached one
    // The hook ran once for this object, after its fields were read.
    EXPECT_EQ(settings->loadedSteps, 1);
    EXPECT_EQ(settings->name(), "GameSettings");

    // The same file under another type is the same object; a text view of it is a text asset.
    EXPECT_EQ(Resources::Load<DataAsset>("Settings/GameSettings"), settings);
    EXPECT_EQ(Resources::Load("Settings/GameSettings"), settings);
    // The text view is cached apart from the data asset and holds the raw JSON, type name
    // included.
    auto raw = Resources::Load<TextAsset>("Settings/GameSettings");
    ASSERT_NE(raw, nullptr);
    EXPECT_NE(raw->text().find("Test.GameSettings"), std::string_view::npos);

    EXPECT_NE(Resources::Load<Template>("prefab/Coin"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Template>(Resources::Load("prefab/Coin")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TextAsset>(Resources::Load("Tables/items")), nullptr);

    // Several of these paths would reach a real file if resolved: "Config/../Config/hello" ends at
    // Config/hello. Getting null therefore shows that the form of the path is refused, not that
    // the file is absent.
    struct Miss {
        const char* path;
        AssetKind kind;
    };
    // Wrong kinds, unknown paths and paths that would leave Resources/ all give none, quietly.
    for (const Miss& m :
         {Miss{"Config/hello", AssetKind::Template}, Miss{"Config/hello", AssetKind::Data},
          Miss{"prefab/Coin", AssetKind::Data}, Miss{"Tables/items", AssetKind::Template},
          Miss{"Nowhere", AssetKind::Any}, Miss{"Config/nothing", AssetKind::Text},
          Miss{"../content/Resources/Config/hello", AssetKind::Text}, Miss{"Config/../Config/hello", AssetKind::Text},
          Miss{"/Config/hello", AssetKind::Text}, Miss{"", AssetKind::Any}}) {
        EXPECT_EQ(Resources::Load(m.path, m.kind), nullptr) << m.path;
    }
    EXPECT_TRUE(logs().Lines().empty());
}

TEST_F(ResourcesTest, DestroyedAndUnloadedAssetsLoadAgain) {
    auto first = Resources::Load<TextAsset>("Config/hello");
    Ref<TextAsset> ref(first.get());
    const std::span<const std::byte> view = first->bytes();
    EXPECT_EQ(Resources::Load<TextAsset>("Config/hello"), first);

    // Unloading makes the cache forget the object, but the shared pointer in first still owns it.
    // That keeps ref and view valid, and it also means the second load cannot reuse the same
    // address, so comparing the pointers is meaningful.
    Resources::UnloadAsset(first.get());
    auto second = Resources::Load<TextAsset>("Config/hello");
    EXPECT_NE(second, first);
    EXPECT_TRUE(ref);  // an unload releases the cache's hold, the holder keeps a live asset
    EXPECT_EQ(static_cast<char>(view[0]), 'h');

    world().Destroy(second.get());
    EXPECT_EQ(Resources::Load<TextAsset>("Config/hello"), second);  // gone at the end of the frame
    Step();
    // The shared pointer keeps the memory alive, yet a Ref to a destroyed asset tests false.
    // Holding a pointer is thus no proof that the asset is still usable.
    Ref<TextAsset> secondRef(second.get());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(secondRef);
    auto third = Resources::Load<TextAsset>("Config/hello");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
    EXPECT_FALSE(third->IsDestroyed());
}

TEST_F(ResourcesTest, RequestsCompleteOnTheNextFrame) {
    auto request = Resources::LoadAsync<GameSettings>("Settings/GameSettings");
    // A request for an unknown path still completes, with a null asset, so callers must test the
    // asset and not just IsDone.
    auto missing = Resources::LoadAsync("Nowhere");
    int completions = 0;
    request->OnCompleted([&] { ++completions; });
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Progress(), 0.0f);
    EXPECT_EQ(request->asset(), nullptr);
    Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    // The asynchronous load fills the same cache, so a direct load returns the identical object.
    EXPECT_EQ(request->assetAs<GameSettings>(), Resources::Load<GameSettings>("Settings/GameSettings"));
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->asset(), nullptr);
    request->OnCompleted([&] { ++completions; });  // already done: runs at once
    EXPECT_EQ(completions, 2);
}

TEST_F(ResourcesTest, BadDataFilesAreReported) {
    // The comma after 3 is the error. On the second line it is character 27, and the parser
    // reports the closing brace at 28, where another field name was due.
    Write("Settings/Broken.json", "{\"asset\": \"Test.GameSettings\",\n  \"fields\": {\"maxLevel\": 3,}\n}");
    // Three entries are faulty: a string for an int, an unknown field name and an unknown
    // enumerator. Each costs a warning and is skipped, while "server" is still applied.
    Write("Settings/Partial.json", R"({"asset": "Test.GameSettings", "fields": {
        "maxLevel": "high", "server": "us", "speed": 3, "mode": "Medium"}})");
    Write("Settings/Alien.json", R"({"asset": "Test.NoSuchType", "fields": {}})");

    EXPECT_EQ(Resources::Load<GameSettings>("Settings/Broken"), nullptr);
    const auto errors = logs().Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Settings/Broken.json at line 2, column 28"), std::string::npos) << errors[0];

    auto partial = Resources::Load<GameSettings>("Settings/Partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->maxLevel, 10);
    EXPECT_EQ(partial->server, "us");
    EXPECT_EQ(partial->mode, Mode::Easy);
    EXPECT_TRUE(logs().Contains("Field 'maxLevel' of type 'Test.GameSettings'", LogType::Warning));
    EXPECT_TRUE(logs().Contains("Unknown field 'speed' of type 'Test.GameSettings'", LogType::Warning));
    EXPECT_TRUE(logs().Contains("'Medium' is not an enumerator of Test.Mode", LogType::Warning));

    // An unregistered type gives no object at all, unlike a bad field, but it too is logged as a
    // warning.
    EXPECT_EQ(Resources::Load<DataAsset>("Settings/Alien"), nullptr);
    EXPECT_TRUE(logs().Contains("Unknown data asset type \"Test.NoSuchType\"", LogType::Warning));
}

}  // namespace
}  // namespace AssetsTest
