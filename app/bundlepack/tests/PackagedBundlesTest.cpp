// The packaged bundles of the repository's content folder are what the packer makes of it now: a
// table changed without packing again fails here, naming the command that packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/bundlepack/BundlePacker.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Paths are relative to dir and use forward slashes, so the sets of two different folders can be
// compared directly. Folders themselves are not listed, and a missing dir throws, which fails the
// test.
std::set<std::string> FilesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), dir).generic_string());
    return names;
}

TEST(PackagedBundlesTest, TheContentFolderHoldsItsBundlesAsTheyArePackedNow) {
    const fs::path content = BRASK_PACKAGED_CONTENT;
    const Host::Testing::TempFolder out("packaged-bundles");
    std::string error;
    ASSERT_TRUE(
        Brask::BundlePack::Pack(content.string(), (content / "AssetBundles.layout").string(), out.path(), error))
        << error;
    const std::string again =
        "pack them again: bundlepack --content content --layout content/AssetBundles.layout "
        "--out content/AssetBundles";
    // The sets of names are compared first and stop the test if they differ, which catches both a
    // missing file and a leftover of a bundle no longer packed. After that each name exists on
    // both sides, and the loop can report stale files one by one.
    const auto packed = FilesIn(out.path());
    ASSERT_EQ(FilesIn(content / "AssetBundles"), packed) << again;
    EXPECT_TRUE(packed.count("SourceManifest") && packed.count("Main") && packed.count("AssetBundles"));
    for (const std::string& name : packed)
        EXPECT_EQ(Host::ReadWholeFile((content / "AssetBundles" / name).string()),
                  Host::ReadWholeFile((fs::path(out.path()) / name).string()))
            << name << " is stale; " << again;
}

}  // namespace
