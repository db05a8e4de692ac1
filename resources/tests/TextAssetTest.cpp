/*
 * Checks how text assets are read, streamed and copied from bundles to the extract folder, and
 * that reads and closed streams give back the references they took. The fixture packs two bundles
 * and declares a third that is not on the device, so hits, misses and assets without a content
 * hash all go through the same calls. An asset's handle outlives its last reference until Collect
 * sweeps it, which is why the tests look at reference counts and at the handle itself. Later tests
 * follow the extracted copy: its path, its replacement, the targets that are refused and a failing
 * write.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>

#include "host/assets/Memory.h"
#include "host/assets/TextAsset.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "resources/Runtime/ABTextAsset.h"
#include "resources/Runtime/Asset/Asset.h"
#include "resources/Runtime/AssetManager.h"
#include "resources/Runtime/Bundle/BundleDatas.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleManifest.h"
#include "resources/Runtime/Download/RetrieveResult.h"
#include "resources/Runtime/FileReadStream.h"
#include "resources/Runtime/ResourceMgr.h"
#include "resources/Runtime/TextAssetHelper.h"
#include "resources/tests/HandleFixture.h"

namespace {

using namespace Qor::ResourceManagement;
using Qor::ResourceMgr;
namespace fs = std::filesystem;

// Becomes the file name of the extracted copy, so changed content gets a new path.
constexpr const char* kHash = "0123456789abcdef0123456789abcdef";
// Lies under the projectRoot of the settings, so the extract path starts at "Config" and not at
// "Assets".
constexpr const char* kItems = "Assets/Res/Config/items.bytes";

// A "config" bundle with a content hash, a streamed "data" bundle, and "gone", which is neither
// packaged nor cached; the resource settings' projectRoot is "Assets/Res".
class TextAssetTest : public Testing::HandleFixture {
protected:
    void SetUp() override {
        HandleFixture::SetUp();
        WriteContent("Resources/ResourceSettings.json",
                     R"({"asset": "Qor.ResourceManagement.ResourceSettings", "fields": {"projectRoot": "Assets/Res"}})");
        WriteContent(kItems, "id,name\n1,coin\n");
        WriteContent("Data/table.txt.bytes", "a\tb\n");
        WriteContent("Data/other.txt.bytes", "c\n");
        PackBundles("bundle config\nAssets\nbundle data\nData\n");
        // "data" has no hash, so its files extract under their plain paths. The false on "gone"
        // marks it as not in the package.
        UseManifest({{"config", kHash}, {"data"}, {"gone", "", false}},
                    {{kItems, "config"},
                     {"Data/table.txt.bytes", "data"},
                     {"Data/other.txt.bytes", "data"},
                     {"Lost/x.bytes", "gone"}},
                    [](BundleDatas& datas) {
                        // The address is the path without ".bytes". Extracting the whole bundle
                        // uses it as the file name.
                        datas.AddAddress("", "Data/table.txt", "Data/table.txt.bytes");
                        datas.AddAddress("", "Data/other.txt", "Data/other.txt.bytes");
                    });
    }
    // The asset's name becomes a folder and the hash the file name, as in
    // "Config/items/<hash>.bytes". Copies of different versions therefore lie side by side, where
    // an older one can be found and removed.
    std::string Copy() const { return ResourceMgr::ExtractDirectory() + "/Config/items/" + kHash + ".bytes"; }
};

TEST_F(TextAssetTest, ReadsAndStreamsHoldOneReference) {
    EXPECT_EQ(ResourceMgr::LoadText(kItems), "id,name\n1,coin\n");
    const auto bytes = ResourceMgr::LoadTextBytes(kItems);
    ASSERT_TRUE(bytes);
    // "id,name" with its line break is 8 bytes and "1,coin" with its own is 7, which makes 15.
    EXPECT_EQ(bytes->size(), 15u);
    // The handle is still found with no references, because only a sweep removes it.
    const auto handle = AssetManager::FindAsset(kItems);
    EXPECT_EQ(handle->references, 0) << "each read gave its stream's reference back";

    // Unlike the reads above, a stream given to the caller keeps its reference until it is closed.
    auto stream = ResourceMgr::LoadTextUnmanagedStream(kItems);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(handle->references, 1);
    stream->Close();
    EXPECT_EQ(handle->references, 0) << "exactly one";
    EXPECT_TRUE(handle->assetUnloadable);

    // A missing asset: "" and one line, null bytes, an empty array; its reference is given back,
    // so the handle goes at the next sweep and a later load tries again.
    logs().Clear();
    EXPECT_EQ(ResourceMgr::LoadText("Lost/x.bytes"), "");
    EXPECT_EQ(logs().Count("[ResourceMgr] Failed to load text asset: Lost/x.bytes.", Host::LogType::Error), 1);
    EXPECT_FALSE(ResourceMgr::LoadTextBytes("Lost/x.bytes"));
    EXPECT_TRUE(ResourceMgr::LoadTextBytesFromCache("Lost/x.bytes").empty());
    EXPECT_EQ(AssetManager::FindAsset("Lost/x.bytes")->references, 0);
    ResourceMgr::Collect();
    EXPECT_EQ(AssetManager::FindAsset("Lost/x.bytes"), nullptr);
}

TEST_F(TextAssetTest, APathWithoutABundleIsANullHandleThoughAPackagedResourceHasIt) {
    WriteContent("Resources/Config/extra.bytes", "packaged");
    EXPECT_EQ(ResourceMgr::LoadTextUnmanagedStream("Config/extra.bytes"), nullptr);
    EXPECT_EQ(ResourceMgr::LoadResource<Host::TextAsset>("Config/extra.bytes"), nullptr);
    // Two loads but one bundle error: both use the same handle. The text asset error comes from
    // the stream call alone.
    EXPECT_EQ(logs().Count("[BundleAsset] Empty bundle path for asset:Config/extra.bytes", Host::LogType::Error), 1);
    EXPECT_EQ(logs().Count("[ResourceMgr] Failed to load text asset: Config/extra.bytes.", Host::LogType::Error), 1);
    // Counted and swept like any other handle.
    const auto handle = AssetManager::FindAsset("Config/extra.bytes");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->references, 1) << "the typed load's; the stream gave its own back";
    // Unload only drops the typed load's reference; the handle is disposed by the sweep that
    // follows.
    ResourceMgr::Unload("Config/extra.bytes");
    ResourceMgr::Collect();
    EXPECT_TRUE(handle->disposed);
}

TEST_F(TextAssetTest, StreamsComeFromLoadedBytesAndAFileBackedAssetFromItsFile) {
    const auto text = std::make_shared<Host::TextAsset>(std::string("abc"));
    auto stream = TextAssetHelper::GetDataStream(*text);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Length(), 3);
    stream->Close();
    Host::Memory::UnloadAsset(text.get());
    EXPECT_EQ(TextAssetHelper::GetDataStream(*text), nullptr) << "no bytes once unloaded from memory";

    const std::string file = TempDir() + "/plain.txt";
    ASSERT_TRUE(Host::WriteFileAtomically(file, "from the file"));
    // A path is enough to build the asset. The file is opened by GetFileStream, which returns null
    // for a missing one, as the last check shows.
    const ABTextAsset asset(file);
    EXPECT_EQ(asset.mAssetPath, file);
    auto fileStream = asset.GetFileStream();
    ASSERT_NE(fileStream, nullptr);
    // The buffer is larger than the 13 bytes of the file, so n gives the real length and the
    // string is not padded with zeros.
    std::array<std::byte, 64> buffer{};
    const std::size_t n = fileStream->Read(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), n), "from the file");
    EXPECT_EQ(ABTextAsset(TempDir() + "/none.txt").GetFileStream(), nullptr);
}

TEST_F(TextAssetTest, ExtractPathsAndTheCopyFromCache) {
    EXPECT_EQ(ResourceMgr::ExtractDirectory(), Host::Folders::Persistent() + "/extract");
    EXPECT_EQ(ResourceMgr::GetExtractPath(kItems), Copy());
    EXPECT_EQ(ResourceMgr::GetExtractPath("Data/table.txt.bytes"), ResourceMgr::ExtractDirectory() + "/Data/table.txt.bytes")
        << "no hash: the path as it is";

    // An older copy of the same asset goes; other files of the folder stay.
    const std::string folder = ResourceMgr::ExtractDirectory() + "/Config/items";
    fs::create_directories(folder);
    // Only a name in the form of a hash marks an older copy, along with its ".tmp". "keep.bytes"
    // has the right extension but no such name, so it has to stay.
    const std::string older = folder + "/ffffffffffffffffffffffffffffffff.bytes";
    for (const std::string& f : {older, older + ".tmp", folder + "/notes.txt", folder + "/keep.bytes"})
        std::ofstream(f) << "x";

    // No current copy exists yet, so this call loads the asset, writes the copy and returns a
    // stream over the loaded asset. The stream's type tells the two ways apart.
    auto first = ResourceMgr::LoadTextUnmanagedStreamFromCache(kItems);
    auto* asset = dynamic_cast<Qor::Misc::TextAssetExStream*>(first.get());
    ASSERT_NE(asset, nullptr);
    // The bytes have also gone into the copy, yet the caller gets the stream at its start.
    EXPECT_EQ(asset->Position(), 0);
    EXPECT_EQ(Host::ReadWholeFile(Copy()), std::optional<std::string>("id,name\n1,coin\n"));
    EXPECT_FALSE(fs::exists(older) || fs::exists(older + ".tmp"));
    EXPECT_TRUE(fs::exists(folder + "/notes.txt") && fs::exists(folder + "/keep.bytes"));
    // Closing and sweeping let the first load go, so the handle count taken next is a steady base
    // for the second call.
    asset->Close();
    ResourceMgr::Collect();

    const std::size_t handles = AssetManager::AssetCount();
    auto second = ResourceMgr::LoadTextUnmanagedStreamFromCache(kItems);
    EXPECT_NE(dynamic_cast<FileReadStream*>(second.get()), nullptr);
    EXPECT_EQ(AssetManager::AssetCount(), handles) << "served from the file, nothing loaded";
}

TEST_F(TextAssetTest, ExtractionCopiesSafelyAndRefusesPathsThatLeaveTheFolder) {
    // An empty target means the path that GetExtractPath gives.
    EXPECT_TRUE(ResourceMgr::Extract(kItems, "", false));
    EXPECT_EQ(Host::ReadWholeFile(Copy()), std::optional<std::string>("id,name\n1,coin\n"));
    // The copy is written through a ".tmp" file beside it, which must not remain after a success.
    EXPECT_FALSE(fs::exists(Copy() + ".tmp"));

    // Not on the device: false without a load.
    const std::size_t handles = AssetManager::AssetCount();
    EXPECT_FALSE(ResourceMgr::Extract("Lost/x.bytes", "", true));
    EXPECT_EQ(AssetManager::AssetCount(), handles);

    // A parent step, a backslash, an absolute path and a drive letter are each refused with an
    // empty path. Extract then returns false and does not throw, even with its last argument
    // false.
    for (const char* path : {"../escape.bytes", "a\\b.bytes", "/etc/x.bytes", "C:/x.bytes"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ResourceMgr::GetExtractPath(path), "");
        EXPECT_FALSE(ResourceMgr::Extract(path, "", false));
    }
    EXPECT_FALSE(ResourceMgr::Extract(kItems, TempDir() + "/outside.bytes", false));
    // This target begins with the extract folder as text but resolves to "x.bytes" one level above
    // it, so comparing the beginning of the path would not be enough.
    EXPECT_FALSE(Run(ResourceMgr::ExtractAsync(kItems, ResourceMgr::ExtractDirectory() + "/../x.bytes", true)));
    EXPECT_FALSE(fs::exists(TempDir() + "/outside.bytes") || fs::exists(Host::Folders::Persistent() + "/x.bytes"));
}

TEST_F(TextAssetTest, BundlesExtractOnceAtATimeAndADiskFullFailureSaysSo) {
    // No step runs between the two requests, so the first is surely still under way when the
    // second comes.
    auto first = ResourceMgr::ExtractBundleAsync("data", true, false);
    EXPECT_TRUE(ResourceMgr::IsExtracting("data"));
    auto second = ResourceMgr::ExtractBundleAsync("data", true, false);
    ASSERT_TRUE(second.IsCompleted()) << "true at once while the first runs";
    // True here means that the bundle is being extracted, not that its files are already there.
    EXPECT_TRUE(second.Result());
    EXPECT_TRUE(Run(std::move(first)));
    EXPECT_FALSE(ResourceMgr::IsExtracting("data"));
    // "Data/table.txt.bytes" was extracted as "Data/table.txt".
    EXPECT_EQ(Host::ReadWholeFile(ResourceMgr::ExtractDirectory() + "/Data/table.txt"), std::optional<std::string>("a\tb\n"));
    EXPECT_TRUE(fs::exists(ResourceMgr::ExtractDirectory() + "/Data/other.txt"));

    // The copy's temporary file leads to a full disk.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // This extraction creates the folder that the link below goes into, and leaves the ".tmp" name
    // free for it.
    ASSERT_TRUE(ResourceMgr::Extract(kItems, "", false));
    // Each write to /dev/full fails for lack of space, so following the link gives a real
    // disk-full error.
    fs::create_symlink("/dev/full", Copy() + ".tmp");
    auto full = ResourceMgr::ExtractAsync(kItems, "", false);
    // Stepped by hand, so that the exception stays in the task and its error code can be read.
    ASSERT_TRUE(StepUntil([&] { return full.IsCompleted(); }));
    ASSERT_TRUE(full.IsFaulted());
    EXPECT_EQ(HResult::ToErrorCode(HResult::Of(full.Exception())), ErrorCode::DiskFull);
    // The last argument decides how a failed write ends: false leaves a faulted task, as above,
    // and true gives a plain false.
    EXPECT_FALSE(Run(ResourceMgr::ExtractAsync(kItems, "", true))) << "with safe: false";
}

}  // namespace
