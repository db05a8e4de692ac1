// The history of installed code: what a later install replaced stays replaced through the file,
// the oldest replaced digests go beyond the cap, and a file that is not a history is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/storage/CodeHistory.h"
#include "host/testing/TempFolder.h"

namespace {

using Host::CodeHistory;

// Hashes the decimal text of n, so a test can name a digest by its number and compute it again
// wherever it is needed.
std::string DigestOfNumber(std::size_t n) {
    return CodeHistory::DigestOf(Host::ByteView(std::to_string(n)));
}

struct CodeHistoryTest : ::testing::Test {
    Host::Testing::TempFolder folder{"brask-code-history"};
    const std::string path = folder.path() + "/code.history";
};

TEST_F(CodeHistoryTest, WhatALaterInstallReplacedStaysReplacedThroughTheFile) {
    // Nothing has been saved at the path yet: a missing file loads as an empty history, not as an
    // error.
    auto history = CodeHistory::Load(path);
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->Installed("a"));
    history->Install("a", DigestOfNumber(1));
    history->Install("a", DigestOfNumber(1));  // the same again replaces nothing
    history->Install("b", DigestOfNumber(9));
    // Only this call displaces anything: digest 1 gives way to 2 under "a", while "b" keeps 9.
    // After loading, 1 alone must count as replaced.
    history->Install("a", DigestOfNumber(2));
    ASSERT_TRUE(history->Save(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file-type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const auto read = CodeHistory::Load(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Installed("a"), DigestOfNumber(2));
    EXPECT_EQ(read->Installed("b"), DigestOfNumber(9));
    EXPECT_TRUE(read->IsReplaced(DigestOfNumber(1)));
    EXPECT_FALSE(read->IsReplaced(DigestOfNumber(2)));
    EXPECT_FALSE(read->IsReplaced(DigestOfNumber(9)));
}

TEST_F(CodeHistoryTest, TheOldestReplacedGoBeyondTheCap) {
    CodeHistory history;
    // Installs kMaxReplaced + 2 digests under one name. The last stays installed, so kMaxReplaced
    // + 1 were replaced, one over the cap, and digest 0 drops out. With a cap of 3, 0 to 4 are
    // installed, 4 is current and 1 to 3 stay replaced.
    for (std::size_t n = 0; n <= CodeHistory::kMaxReplaced + 1; ++n) history.Install("a", DigestOfNumber(n));
    ASSERT_TRUE(history.Save(path));
    const auto read = CodeHistory::Load(path);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->IsReplaced(DigestOfNumber(0)));
    EXPECT_TRUE(read->IsReplaced(DigestOfNumber(1)));
    EXPECT_TRUE(read->IsReplaced(DigestOfNumber(CodeHistory::kMaxReplaced)));
    EXPECT_EQ(read->Installed("a"), DigestOfNumber(CodeHistory::kMaxReplaced + 1));
}

TEST_F(CodeHistoryTest, AFileThatIsNotAHistoryIsRefused) {
    const std::string digest = DigestOfNumber(1);
    // In turn: no known record word, a digest one character short, no digest, 64 letters G in the
    // digest's place, and a word after a whole digest.
    for (const std::string text :
         {std::string("garbage\n"), "replaced " + digest.substr(1) + "\n", std::string("installed a\n"),
          "installed a " + std::string(64, 'G') + "\n", "replaced " + digest + " more\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(path, std::ios::trunc) << text;
        std::string error;
        EXPECT_FALSE(CodeHistory::Load(path, &error));
        EXPECT_NE(error.find("line 1 is not a history record"), std::string::npos) << error;
    }
    // The file has to go first, since a folder cannot be created over it. Unlike a missing file,
    // an unreadable path must fail to load.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);  // a folder in its place
    std::string error;
    EXPECT_FALSE(CodeHistory::Load(path, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
