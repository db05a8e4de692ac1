#include "host/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/testing/TempFolder.h"

namespace {

using namespace Host;
namespace fs = std::filesystem;

struct AtomicFileTest : ::testing::Test {
    Testing::TempFolder folder{"brask-atomic"};
    const fs::path dir = folder.path();
};

TEST_F(AtomicFileTest, ReplacesWholeOrNotAtAll) {
    const std::string path = (dir / "sub" / "save.dat").string();
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(*ReadWholeFile(path), "second");
    // A write interrupted before its rename leaves only a stray temporary file beside the target.
    std::ofstream(path + ".tmp999-1") << "half-writ";
    EXPECT_EQ(*ReadWholeFile(path), "second");
    // A target that cannot be replaced (a folder is in the way) fails and reports why.
    fs::create_directories(dir / "taken");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((dir / "taken").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    int leftovers = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("taken.tmp", 0) == 0) ++leftovers;
    EXPECT_EQ(leftovers, 0);
}

TEST_F(AtomicFileTest, ReadsAreBounded) {
    const std::string path = (dir / "big").string();
    ASSERT_TRUE(WriteFileAtomically(path, std::string(100, 'x')));
    std::string error;
    EXPECT_FALSE(ReadWholeFile(path, 99, &error));
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_FALSE(ReadWholeFile((dir / "none").string()));
    EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
}

}  // namespace
