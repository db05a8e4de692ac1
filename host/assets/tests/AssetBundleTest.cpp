/*
 * Tests bundles from packing to unloading. The fixture writes a small content tree and packs it by
 * a layout, and the first tests load the result by name, across frames and through references
 * between bundles. The later tests skip the packer: they build small archives in memory with a
 * hand-written index, so that one detail at a time can be wrong. Logged errors are checked along
 * with results, so the number and wording of error lines matter here.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/assets/AssetBundle.h"
#include "host/assets/AssetBundleManifest.h"
#include "host/assets/Template.h"
#include "host/assets/TextAsset.h"
#include "host/audio/AudioClip.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/SpriteAtlas.h"
#include "host/scene/SceneManager.h"
#include "host/testing/BundleFixture.h"
#include "host/ui/Font.h"
#include "host/video/VideoClip.h"

namespace AssetBundleTest {

using namespace Host;

// A data asset with a plain field and a reference; its icon lies in another bundle, which makes
// "game" depend on "art".
class Loot : public DataAsset {
public:
    int gold = 0;
    std::shared_ptr<Texture2D> icon;
};

// A component holding a data asset, so that a scene's reference into another bundle can be
// followed.
class Chest : public Behaviour {
public:
    std::shared_ptr<Loot> loot;
};

namespace {
// The registered names are the ones the JSON content below uses for "asset" and "type". Being
// constants at namespace scope, both are registered before a test runs.
const TypeRegistration kLoot =
    RegisterType<Loot>("Test.Loot").Base<DataAsset>().Field("gold", &Loot::gold).Field("icon", &Loot::icon);
const TypeRegistration kChest = RegisterType<Chest>("Test.Chest").Base<Behaviour>().Field("loot", &Chest::loot);

// A line starting with main, bundle or scenes names a bundle, and the lines after it give the
// folders or single files that go in. The references in the content then make "levels" depend on
// "game", and "game" on "art".
constexpr const char* kLayout = R"(# every kind, over four bundles and the main one
main Main
bundle art
Art
bundle common
Audio
Video
Text
bundle game
Data
Prefabs/Coin.json
scenes levels
Levels
)";

// Binary mode keeps line ends untouched, which byte comparisons need. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test starts with the same content tree freshly written and packed. Content a test adds
// later is in no bundle until it packs again.
class AssetBundleTest : public Testing::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        // The clip types register themselves from their own files, which only a call links in.
        ASSERT_NE(AudioClip::Create("linked", 1.0f), nullptr);
        EXPECT_EQ(VideoClip().frameCount(), 0u);
        // A 128 by 64 texture with two 32 by 32 sprites cut from it. Only "gem" sets
        // pixelsPerUnit, so a test can see that the value is read per sprite.
        WriteContent("Art/Sheet.json", R"({"asset": "Host.Texture2D", "fields": {"width": 128, "height": 64},
            "sprites": [{"name": "coin", "rect": {"x": 0, "y": 0, "width": 32, "height": 32}},
                        {"name": "gem", "rect": {"x": 32, "y": 0, "width": 32, "height": 32}, "pixelsPerUnit": 50}]})");
        // A sprite in a file of its own, covering the right half of the sheet: x from 64 to 128
        // and the full height of 64.
        WriteContent("Art/Hero.json", R"({"asset": "Host.Sprite", "fields": {"texture": {"asset": "Art/Sheet.json"},
            "rect": {"x": 64, "y": 0, "width": 64, "height": 64}, "pivot": [0.5, 0]}})");
        // Uses two ways of referring to a sprite: a path with "sub" for one inside a sheet, and a
        // bare file name for one in its own file.
        WriteContent("Art/UI.json", R"({"asset": "Host.SpriteAtlas", "fields": {"tag": "UI", "packedSprites": [
            {"asset": "Art/Sheet.json", "sub": "coin"}, {"asset": "Art/Sheet.json", "sub": "gem"}, {"asset": "Hero"}]}})");
        WriteContent("Audio/Hit.json", R"({"asset": "Host.AudioClip", "fields": {"length": 1.5}})");
        WriteContent(
            "Video/Intro.json",
            R"({"asset": "Host.VideoClip", "fields": {"length": 10, "frameRate": 25, "width": 640, "height": 360}})");
        // C3 A9 is the UTF-8 form of one accented letter, so these five characters take six bytes.
        WriteContent("Text/notes.txt", "h\xC3\xA9llo");
        // The icon is named by file name alone although the sheet lies in another folder and
        // another bundle.
        WriteContent("Data/Loot.json", R"({"asset": "Test.Loot", "fields": {"gold": 7, "icon": {"asset": "Sheet"}}})");
        WriteContent("Prefabs/Coin.json", R"({"template": {"name": "Coin"}})");
        WriteContent("Levels/Level1.json", R"({"objects": [{"name": "Ground"},
            {"name": "Chest", "components": [{"type": "Test.Chest", "fields": {"loot": {"asset": "Data/Loot.json"}}}]}]})");
        std::string error;
        // An ASSERT, since no test can say anything useful once packing has failed; the packer's
        // message is printed with it.
        ASSERT_TRUE(Pack(kLayout, &error)) << error;
    }
    // Loads the one bundle asked for. Tests that follow references load the other bundles
    // themselves.
    std::shared_ptr<AssetBundle> Load(const std::string& name) { return AssetBundle::LoadFromFile(BundlePath(name)); }
};

TEST_F(AssetBundleTest, LoadsEveryKindOfAsset) {
    auto art = Load("art");
    auto common = Load("common");
    auto game = Load("game");
    ASSERT_TRUE(art && common && game);
    EXPECT_EQ(art->name(), "art");
    // Only the files are listed; the sprites "coin" and "gem" inside the sheet are not.
    EXPECT_EQ(art->GetAllAssetNames(), (std::vector<std::string>{"Art/Hero.json", "Art/Sheet.json", "Art/UI.json"}));

    // A texture, found by path or by file name in any case, with the sprites cut from it.
    auto sheet = art->LoadAsset<Texture2D>("Art/Sheet.json");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(art->LoadAsset<Texture2D>("sheet"), sheet);
    EXPECT_EQ((std::pair{sheet->width(), sheet->height()}), (std::pair{128, 64}));
    EXPECT_EQ(sheet->name(), "Sheet");
    auto all = art->LoadAssetWithSubAssets("Sheet");
    // The sheet itself comes first, then its two sprites in the order the file lists them.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], sheet);
    auto coin = std::dynamic_pointer_cast<Sprite>(all[1]);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "coin");
    EXPECT_EQ(coin->texture(), sheet);
    EXPECT_EQ(coin->rect().width, 32.0f);
    // Asked for as a sprite, a sheet gives its first sprite.
    EXPECT_EQ(art->LoadAsset<Sprite>("Sheet"), coin);

    // A sprite of its own over a region of the sheet, and an atlas packing sprites of both kinds.
    auto hero = art->LoadAsset<Sprite>("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->texture(), sheet);
    EXPECT_EQ(hero->rect().x, 64.0f);
    auto atlas = art->LoadAsset<SpriteAtlas>("UI");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->tag(), "UI");
    EXPECT_EQ(atlas->spriteCount(), 3);
    // The atlas gives the very sprite objects the sheet holds, not copies.
    EXPECT_EQ(atlas->GetSprite("coin"), coin);
    EXPECT_EQ(atlas->GetSprite("gem")->pixelsPerUnit(), 50.0f);
    EXPECT_TRUE(atlas->CanBindTo(hero.get()));
    // Three sprites: coin, gem and Hero. The texture and the atlas are left out by type.
    EXPECT_EQ(art->LoadAllAssets(TypeRegistry::Of<Sprite>()).size(), 3u);

    auto hit = common->LoadAsset<AudioClip>("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->length(), 1.5f);
    auto intro = common->LoadAsset<VideoClip>("Intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->width(), 640);
    auto notes = common->LoadAsset<TextAsset>("Text/notes.txt");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "h\xC3\xA9llo");

    // A data asset whose reference leads into another loaded bundle, and a template.
    auto loot = game->LoadAsset<Loot>("Loot");
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->gold, 7);
    // Compared by pointer: the reference must lead to the sheet already loaded from "art", not to
    // a second one.
    EXPECT_EQ(loot->icon, sheet);
    auto prefab = game->LoadAsset<Template>("Coin");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->Description()["name"], "Coin");

    // A name of another type, an unknown name: none, and nothing logged.
    EXPECT_EQ(common->LoadAsset<AudioClip>("Intro"), nullptr);
    EXPECT_EQ(common->LoadAsset("Missing"), nullptr);
    EXPECT_FALSE(logs().Contains("", LogType::Error));
    // The same asset loads as the same object.
    EXPECT_EQ(common->LoadAsset("Hit"), hit);
}

// A font file packs as it is and loads as a font: the UI's default font covers Arabic letters and
// their presentation forms, not CJK; bytes that are no font give a font with the fallback metric.
TEST_F(AssetBundleTest, AFontFileLoadsAsAFont) {
    WriteContent("Fonts/Body.ttf", ReadBytes(std::string(BRASK_CONTENT) + "/Fonts/DejaVuSans.ttf"));
    WriteContent("Fonts/Broken.otf", "not a font");
    std::string error;
    // Packs into a folder of its own, apart from the bundles the fixture made.
    ASSERT_TRUE(Pack("main Fonts\nbundle fonts\nFonts\n", &error, TempDir() + "/fonts")) << error;
    auto bundle = AssetBundle::LoadFromFile(TempDir() + "/fonts/fonts");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Body"), nullptr) << "a font is no text";
    auto font = bundle->LoadAsset<Font>("Fonts/Body.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(bundle->LoadAsset<Font>("body"), font);
    EXPECT_EQ(font->name(), "Body");
    EXPECT_EQ(font->path(), "Fonts/Body.ttf");
    ASSERT_TRUE(font->loaded());
    // A plain letter, the Arabic letters alef and lam, then two presentation forms: the joined
    // lam-alef and the final alef.
    for (char32_t ch : {U'A', U'\u0627', U'\u0644', U'\uFEFB', U'\uFE8E'})
        EXPECT_TRUE(font->HasCharacter(ch)) << static_cast<std::uint32_t>(ch);
    EXPECT_FALSE(font->HasCharacter(U'\u4E00'));
    EXPECT_GT(font->Advance(U'\u0627', 20), 0);
    EXPECT_FALSE(logs().Contains("", LogType::Error));

    auto broken = bundle->LoadAsset<Font>("Broken");
    // Unlike most failures in these tests, a broken font still gives an object; loaded() is what
    // tells.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->loaded());
    EXPECT_FALSE(broken->HasCharacter(U'A'));
    EXPECT_EQ(broken->Advance(U'A', 20), 10) << "half the size";
    // One line only, although the font has been asked several things since.
    EXPECT_EQ(logs().Count("assets/Fonts/Broken.otf", LogType::Error), 1);
}

TEST_F(AssetBundleTest, TheManifestAnswersDependencies) {
    // The manifest lies in the main bundle, so none of the others has to be loaded to ask about
    // dependencies.
    auto main = Load("Main");
    ASSERT_NE(main, nullptr);
    auto manifest = main->LoadAsset<AssetBundleManifest>(std::string(BundleFormat::kManifestAsset));
    ASSERT_NE(manifest, nullptr);
    // The main bundle does not list itself.
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"art", "common", "game", "levels"}));
    EXPECT_EQ(manifest->GetDirectDependencies("levels"), (std::vector<std::string>{"game"}));
    // Follows the chain levels to game to art, nearest first. The direct list above stops at game.
    EXPECT_EQ(manifest->GetAllDependencies("levels"), (std::vector<std::string>{"game", "art"}));
    EXPECT_EQ(manifest->GetDirectDependencies("game"), (std::vector<std::string>{"art"}));
    EXPECT_TRUE(manifest->GetAllDependencies("common").empty());
    // An unknown name gives the same empty list as a bundle without dependencies, so a caller
    // cannot tell the two apart by this.
    EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
}

// Packs the same content a second time into another folder and compares every file. A time stamp
// or an unsorted folder listing that got into the archive could make this fail.
TEST_F(AssetBundleTest, PackingTwiceGivesTheSameBytes) {
    ASSERT_TRUE(Pack(kLayout, nullptr, TempDir() + "/again"));
    for (const char* name : {"Main", "art", "common", "game", "levels"})
        EXPECT_EQ(ReadBytes(BundlePath(name)), ReadBytes(TempDir() + "/again/" + name)) << name;
}

TEST_F(AssetBundleTest, ASecondLoadOfALoadedBundleIsRefused) {
    auto first = Load("art");
    ASSERT_NE(first, nullptr);
    // Refused while the first is loaded, since a bundle is known by its name.
    EXPECT_EQ(Load("art"), nullptr);
    EXPECT_EQ(logs().Count("The bundle 'art'", LogType::Error), 1);
    // The same name coming from memory is refused too, so where the bytes come from makes no
    // difference.
    EXPECT_EQ(AssetBundle::LoadFromMemory(ReadBytes(BundlePath("art"))), nullptr);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), (std::vector<std::shared_ptr<AssetBundle>>{first}));
    EXPECT_NE(first->LoadAsset("Sheet"), nullptr);
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysWhatWasLoaded) {
    // Runs once keeping the loaded assets and once destroying them. Both rounds must free the
    // name, or the load further down would be refused.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        auto art = Load("art");
        ASSERT_NE(art, nullptr);
        auto sheet = art->LoadAsset<Texture2D>("Sheet");
        // The shared_ptr keeps the memory alive even after the asset is destroyed, so the Ref is
        // used to see whether the object still counts as existing.
        Ref<Texture2D> ref(sheet.get());
        Ref<AssetBundle> bundleRef(art.get());
        art->Unload(destroy);
        // With destroy false the sheet outlives its bundle; with true the reference reads as none.
        // The bundle object itself is gone in both rounds.
        EXPECT_EQ(ref.Get() != nullptr, !destroy);
        EXPECT_EQ(bundleRef.Get(), nullptr);
        // Nothing more loads from it; its name is free again.
        EXPECT_EQ(art->LoadAsset("Hero"), nullptr);
        EXPECT_TRUE(art->GetAllAssetNames().empty());
        auto again = Load("art");
        ASSERT_NE(again, nullptr);
        // The old sheet is still held here, so its address cannot be reused and a different
        // pointer really means a new object.
        EXPECT_NE(again->LoadAsset<Texture2D>("Sheet"), sheet);
        // Frees the name for the next round and leaves nothing loaded for the check after the
        // loop.
        again->Unload(true);
    }
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, LoadsAcrossFramesOrWhenWaitedOn) {
    auto request = AssetBundle::LoadFromFileAsync(BundlePath("common"));
    // Asking IsDone does not push the load forward; the next frame does.
    EXPECT_FALSE(request->IsDone());
    Step();
    ASSERT_TRUE(request->IsDone());
    auto common = request->assetBundle();
    ASSERT_NE(common, nullptr);

    auto clip = common->LoadAssetAsync("Hit", TypeRegistry::Of<AudioClip>());
    EXPECT_FALSE(clip->IsDone());
    bool completed = false;
    clip->OnCompleted([&] { completed = true; });
    Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(clip->assetAs<AudioClip>()->length(), 1.5f);

    // Asked for their results at once, loads complete without a frame.
    auto art = AssetBundle::LoadFromMemoryAsync(ReadBytes(BundlePath("art")))->assetBundle();
    ASSERT_NE(art, nullptr);
    auto sheet = art->LoadAssetWithSubAssetsAsync("Sheet");
    EXPECT_EQ(sheet->allAssets().size(), 3u);
    EXPECT_TRUE(sheet->IsDone());
    EXPECT_EQ(art->LoadAllAssetsAsync(TypeRegistry::Of<Sprite>())->allAssets().size(), 3u);
    // The load forced to finish and the ordinary one give the same sheet.
    EXPECT_EQ(art->LoadAsset("Sheet"), sheet->asset());

    // A failed asynchronous load gives none and registers nothing.
    auto broken = AssetBundle::LoadFromFileAsync(TempDir() + "/missing");
    EXPECT_EQ(broken->assetBundle(), nullptr);
    EXPECT_TRUE(logs().Contains(TempDir() + "/missing", LogType::Error));
    // A load that finishes after its bundle was unloaded gives nothing.
    auto late = common->LoadAssetAsync("Intro");
    common->Unload(true);
    // The request was made while the bundle was loaded, but its frame comes after the unload.
    Step(2);
    EXPECT_EQ(late->asset(), nullptr);
}

TEST_F(AssetBundleTest, StreamedScenesLoadByPathWhileTheirBundleIsLoaded) {
    // All three are loaded before the scene is, so that its reference can lead through "game" and
    // on into "art".
    auto game = Load("game");
    auto art = Load("art");
    auto levels = Load("levels");
    ASSERT_TRUE(levels && game && art);
    EXPECT_TRUE(levels->isStreamedSceneAssetBundle());
    EXPECT_FALSE(game->isStreamedSceneAssetBundle());
    EXPECT_EQ(levels->GetAllScenePaths(), (std::vector<std::string>{"Levels/Level1.json"}));
    // A scene is not an asset: a bundle of scenes lists it under its scene paths, and loading it
    // as an asset gives none.
    EXPECT_EQ(levels->LoadAsset("Level1"), nullptr);
    EXPECT_TRUE(levels->GetAllAssetNames().empty());

    ASSERT_TRUE(SceneManager::LoadScene("Levels/Level1.json"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level1");
    EXPECT_NE(world().Find("Ground"), nullptr);
    // The scene's references lead into the bundles it depends on.
    auto* chest = world().Find("Chest")->GetComponent<Chest>();
    ASSERT_NE(chest, nullptr);
    // The chest holds the same object that a direct load from "game" gives.
    EXPECT_EQ(chest->loot, game->LoadAsset<Loot>("Loot"));

    // This time by file name alone. Additive mode adds the scene to the one already loaded.
    auto op = SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    Step(2);
    ASSERT_TRUE(op->IsDone());
    EXPECT_NE(op->scene(), nullptr);

    levels->Unload(false);
    // Scenes can be found only while their bundle is loaded, so the name that worked above now
    // fails with an error.
    EXPECT_FALSE(SceneManager::LoadScene("Level1"));
    EXPECT_TRUE(logs().Contains("Scene 'Level1' couldn't be loaded", LogType::Error));
}

// Bundles damaged or built to attack the reader: each is refused with one error line naming the
// file and the entry, and leaves nothing loaded.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    // zip_close gives up the archive's reference to the source. This extra one keeps the buffer
    // alive so that the finished bytes can be read back.
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the bytes with the caller. libzip reads them only in zip_close, so
        // the entries must live until then.
        zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const auto i = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        // Stored without compression, so the content stands in the archive as plain bytes that a
        // test can find and change.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    // This is the step that writes the archive into the buffer; before it there is nothing to
    // read.
    zip_close(za);
    zip_source_open(out);
    // The position at the end of the source gives the archive's size, and the string is made that
    // large before reading.
    zip_source_seek(out, 0, SEEK_END);
    const auto size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(out);
    // Gives back the extra reference taken by zip_source_keep.
    zip_source_free(out);
    zip_error_fini(&ze);
    return bytes;
}

// Builds an index in memory: a first line with tab-separated fields, giving format 1 and the
// bundle name "bad", followed by the asset lines passed in.
std::string Header(const std::string& assets) {
    return "bundle\t1\tbad\t0\n" + assets;
}

// One asset line: the kind, the archive entry with its bytes, and at the end the name it is loaded
// by. The fifth field, empty here, names the asset a sub-asset belongs to.
const std::string kNotes = "asset\tText\tassets/notes.txt\t\t\tnotes.txt\n";

// Sets the uncompressed size the central directory states for the first entry named `name`.
std::string WithStatedSize(std::string bytes, const std::string& name, std::uint32_t size) {
    // Walks the records of the zip central directory by their signature. A record has 46 fixed
    // bytes before the name, and the uncompressed size lies at offset 24 as four bytes, lowest
    // first: a size of 9 is written as 09 00 00 00. The header in front of the data is left as it
    // is.
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        if (bytes.compare(at + 46, name.size(), name) != 0) continue;
        for (int k = 0; k < 4; ++k) bytes[at + 24 + k] = static_cast<char>((size >> (8 * k)) & 0xFF);
        break;
    }
    return bytes;
}

TEST_F(AssetBundleTest, DamagedBundlesAreRefusedWhole) {
    const std::string good = Zip({{"bundle.index", Header(kNotes)}, {"assets/notes.txt", "hello"}});
    // Shows that the undamaged archive loads, so the refusals below come from the damage alone.
    ASSERT_NE(AssetBundle::LoadFromMemory(good), nullptr);
    // The bundle stays registered under its name; without this, a case could be refused for the
    // name and not for its damage.
    AssetBundle::UnloadAllAssetBundles(true);
    struct Case {
        const char* what;
        std::string bytes;
        const char* names;  // what the error line must name
    };
    // Most cases differ from the good archive in one respect. The truncated one loses the
    // directory, which stands at the end of a zip file. The oversized one claims 2147483632 bytes
    // for an entry of five, and must be refused by that figure when the bundle is opened.
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), "bundle in memory"},
        {"not a zip", "not a bundle at all", "bundle in memory"},
        {"a name climbing out", Zip({{"bundle.index", Header(kNotes)}, {"../evil", "x"}}), "\"../evil\""},
        {"an absolute name", Zip({{"bundle.index", Header(kNotes)}, {"/etc/evil", "x"}}), "\"/etc/evil\""},
        {"a backslash", Zip({{"bundle.index", Header(kNotes)}, {"a\\b", "x"}}), "\"a\\b\""},
        {"no index", Zip({{"assets/notes.txt", "hello"}}), "\"bundle.index\" is missing"},
        {"an index of another kind", Zip({{"bundle.index", "{}"}, {"assets/notes.txt", "x"}}), "\"bundle.index\""},
        {"an unknown format", Zip({{"bundle.index", "bundle\t9\tbad\t0\n"}}), "format 9"},
        {"a listed entry missing", Zip({{"bundle.index", Header(kNotes)}}), "\"assets/notes.txt\""},
        {"a listed entry outside", Zip({{"bundle.index", Header("asset\tText\t../x\t\t\tn\n")}}), "\"bundle.index\""},
        {"a sub-asset before its asset",
         Zip({{"bundle.index", Header("asset\tText\ts\t\tnotes.txt\tsub\n" + kNotes)}, {"s", "x"}}),
         "belongs to \"notes.txt\""},
        {"an oversized entry", WithStatedSize(good, "assets/notes.txt", 0x7FFFFFF0u), "\"assets/notes.txt\" states"},
        {"a scene in a plain bundle", Zip({{"bundle.index", Header("asset\tScene\ts\t\t\ts\n")}, {"s", "{}"}}),
         "\"s\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the lines of the case before, so that the count below covers this one alone.
        logs().Clear();
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes), nullptr);
        // The empty text matches every message, so this counts all errors: one, not several for
        // the same damage.
        EXPECT_EQ(logs().Count("", LogType::Error), 1);
        EXPECT_TRUE(logs().Contains(c.names, LogType::Error)) << ::testing::PrintToString(logs().Messages());
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
    // After every refusal the good bundle of that name still loads.
    EXPECT_NE(AssetBundle::LoadFromMemory(good), nullptr);
}

TEST_F(AssetBundleTest, ADamagedEntryGivesNoneNamingIt) {
    std::string bytes = Zip({{"bundle.index", Header(kNotes)}, {"assets/notes.txt", "hello hello"}});
    // Replacing one letter keeps the length, so the checksum is the only thing that can give the
    // change away.
    bytes[bytes.find("hello hello")] = 'J';  // the stored data no longer matches its checksum
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    // The bundle opens because its index is intact. An entry's data is checked only when the asset
    // is loaded.
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->LoadAsset("notes"), nullptr);
    EXPECT_TRUE(logs().Contains("\"notes.txt\" of the bundle (bundle in memory): entry \"assets/notes.txt\" is damaged",
                                LogType::Error))
        << ::testing::PrintToString(logs().Messages());
}

// An entry whose directory states another size than its data holds is refused when read, naming
// which way it is off.
TEST_F(AssetBundleTest, AnEntryOfAnotherSizeThanStatedGivesNone) {
    const std::string good = Zip({{"bundle.index", Header(kNotes)}, {"assets/notes.txt", "hello"}});
    // The entry holds the five bytes of "hello", so a stated 9 is too many and a stated 3 too few.
    for (const auto& [size, why] : std::vector<std::pair<std::uint32_t, std::string>>{
             {9, "is shorter than it states"}, {3, "is longer than it states"}}) {
        SCOPED_TRACE(why);
        logs().Clear();
        auto bundle = AssetBundle::LoadFromMemory(WithStatedSize(good, "assets/notes.txt", size));
        // Sizes this small pass when the bundle is opened; the mismatch shows only on reading.
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->LoadAsset("notes"), nullptr);
        EXPECT_TRUE(logs().Contains("entry \"assets/notes.txt\" " + why, LogType::Error))
            << ::testing::PrintToString(logs().Messages());
        // Frees the bundle's name for the next size.
        bundle->Unload(true);
    }
}

// The same archive with its end record in the 64-bit form (as writers give archives of many
// entries): the record and its locator before the plain end record, whose fields then say so.
TEST_F(AssetBundleTest, AnArchiveWithA64BitEndRecordLoads) {
    const std::string plain = Zip({{"bundle.index", Header(kNotes)}, {"assets/notes.txt", "hello"}});
    // Searched from the back because the end record is the last thing in the archive.
    const std::size_t end = plain.rfind("PK\x05\x06");
    ASSERT_NE(end, std::string::npos);
    // Reads a number stored lowest byte first by starting at its highest byte: 02 00 gives 0, then
    // 2. The cast to unsigned char keeps bytes above 7F from turning negative.
    auto field = [&](std::size_t at, int bytes) {
        std::uint64_t v = 0;
        for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(plain[at + k]);
        return v;
    };
    auto put = [](std::string& out, std::uint64_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    // The plain end record holds the entry count at offset 10, the directory's size at 12 and its
    // place at 16.
    const std::uint64_t count = field(end + 10, 2), size = field(end + 12, 4), offset = field(end + 16, 4);
    // Everything before the end record is kept unchanged, so the directory's place stays right.
    std::string bytes = plain.substr(0, end);
    // The locator has to state where the 64-bit record begins, so the position is taken before
    // anything is appended.
    const std::uint64_t record = bytes.size();
    bytes += "PK\x06\x06";
    // The fields that follow add up to 2 + 2 + 4 + 4 + 4 times 8 = 44 bytes; the signature and
    // this field itself are not counted.
    put(bytes, 44, 8);      // the record's size after this field
    put(bytes, 45, 2);      // made by
    put(bytes, 45, 2);      // needed
    put(bytes, 0, 4);       // this disk
    put(bytes, 0, 4);       // the directory's disk
    put(bytes, count, 8);   // entries on this disk
    put(bytes, count, 8);   // entries
    put(bytes, size, 8);    // the directory's size
    put(bytes, offset, 8);  // and place
    // The locator: the disk holding the 64-bit record, that record's position, and the number of
    // disks.
    bytes += "PK\x06\x07";
    put(bytes, 0, 4);
    put(bytes, record, 8);
    put(bytes, 1, 4);
    bytes += "PK\x05\x06";
    // Writes the two 2-byte disk numbers of the plain record in one go.
    put(bytes, 0, 4);
    // Counts, size and place are filled with their largest values, which sends a reader to the
    // 64-bit record for the real ones.
    put(bytes, 0xFFFF, 2);
    put(bytes, 0xFFFF, 2);
    put(bytes, 0xFFFFFFFF, 4);
    put(bytes, 0xFFFFFFFF, 4);
    // The length of the archive comment, which is empty.
    put(bytes, 0, 2);
    auto bundle = AssetBundle::LoadFromMemory(bytes);
    ASSERT_NE(bundle, nullptr) << ::testing::PrintToString(logs().Messages());
    auto notes = bundle->LoadAsset<TextAsset>("notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(), "hello");
}

// Names are found the same way however many are asked for: the first lookups walk the assets,
// later ones use the map built then. A path wins over another asset's file name, of equal ones
// the first listed wins, case is ignored, and sub-assets are not found by name.
TEST_F(AssetBundleTest, NamesAreFoundAlikeBeforeAndAfterTheIndexIsBuilt) {
    // The five assets are chosen to clash: "coin" is the full name of the third and the file name
    // of the first, the fourth and fifth share the file name "b" in different case, and the second
    // belongs to the first.
    const std::string index = Header(
        "asset\tText\te/1\t\t\ta/Coin.txt\n"
        "asset\tText\te/2\t\ta/Coin.txt\tsub\n"
        "asset\tText\te/3\t\t\tcoin\n"
        "asset\tText\te/4\t\t\tx/b.txt\n"
        "asset\tText\te/5\t\t\ty/B.json\n");
    auto bundle = AssetBundle::LoadFromMemory(
        Zip({{"bundle.index", index}, {"e/1", "1"}, {"e/2", "2"}, {"e/3", "3"}, {"e/4", "4"}, {"e/5", "5"}}));
    ASSERT_NE(bundle, nullptr);
    // Each entry holds its own number, so the text shows which asset was found, and an empty text
    // stands for none. "coin" gives 3 because a full path wins over a file name, and "b" gives 4
    // because that is listed before 5. "Coin.txt" and "x/b" give none: a file name is matched
    // without its extension, a path only with it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"coin", "3"},    {"COIN", "3"}, {"a/coin.txt", "1"}, {"A/COIN.TXT", "1"},
        {"b", "4"},       {"B", "4"},    {"y/b.json", "5"},   {"sub", ""},
        {"Coin.txt", ""}, {"x/b", ""},   {"a/Coin.txt", "1"}, {"coin.txt/", ""},
    };
    // Three rounds of twelve names make 36 lookups, so the same names are asked both early and
    // late.
    for (int round = 0; round < 3; ++round)
        for (const auto& [name, text] : cases) {
            SCOPED_TRACE(name + " in round " + std::to_string(round));
            const auto asset = bundle->LoadAsset<TextAsset>(name);
            EXPECT_EQ(asset ? asset->text() : "", text);
            // Contains must agree with loading for every name, misses included.
            EXPECT_EQ(bundle->Contains(name), !text.empty());
        }
}

}  // namespace
}  // namespace AssetBundleTest
