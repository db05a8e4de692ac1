#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "host/storage/AtomicFile.h"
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

TEST_F(AtomicFileTest, PrivateFilesStayTheOwnersAndLinksAreNeverWrittenThrough) {
    const auto others = fs::perms::group_all | fs::perms::others_all;
    const std::string path = (dir / "private.dat").string();
    ASSERT_TRUE(WriteFileAtomically(path, "secret", nullptr, 0600));
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
    ASSERT_TRUE(WriteFileAtomically(path, "again", nullptr, 0600));
    EXPECT_EQ(fs::status(path).permissions() & others, fs::perms::none);
    // A link standing in the target's place is replaced, not written through.
    const std::string outside = (dir / "outside.dat").string();
    std::ofstream(outside) << "outside";
    fs::create_symlink(outside, dir / "linked.dat");
    ASSERT_TRUE(WriteFileAtomically((dir / "linked.dat").string(), "new"));
    EXPECT_EQ(*ReadWholeFile(outside), "outside");
    EXPECT_FALSE(fs::is_symlink(dir / "linked.dat"));
    // A file every user could read is narrowed to its owner; a link is not followed.
    fs::permissions(outside, fs::perms(0644));
    fs::create_symlink(outside, dir / "link-to-outside");
    EXPECT_FALSE(RestrictToOwner((dir / "link-to-outside").string()));
    EXPECT_EQ(fs::status(outside).permissions() & others, fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(RestrictToOwner(outside));
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(RestrictToOwner((dir / "missing").string()));
    // No temporary stays beside them.
    for (auto& e : fs::directory_iterator(dir)) EXPECT_FALSE(IsAtomicTemporary(e.path().filename().string()));
}

// The process id of a process that has ended.
long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(AtomicFileTest, OpeningRemovesTheTemporariesOfEndedWritersOnly) {
    const std::string path = (dir / "save.dat").string();
    ASSERT_TRUE(WriteFileAtomically(path, "whole"));
    const std::string dead = std::to_string(EndedProcess()), own = std::to_string(::getpid());
    const std::vector<std::string> names = {
        "save.dat.tmp" + dead + "-1",
        "save.dat.tmp" + dead + "-27",  // an ended writer's: removed
        "save.dat.tmp" + own + "-3",    // one in flight here (its lock held below): kept
        "other.dat.tmp" + dead + "-1",  // another file's: kept
        "save.dat.tmpx-1",
        "save.dat.tmp12",
        "save.dat.tmp-1",
        "save.dat.old",  // not temporaries
        // A killed writer whose process id a running process has since taken: removed.
        "save.dat.tmp" + std::to_string(::getppid()) + "-5",
    };
    for (const auto& name : names) std::ofstream(dir / name) << "half";
    const int inFlight = ::open((dir / names[2]).c_str(), O_RDONLY);
    ASSERT_GE(inFlight, 0);
    ASSERT_EQ(::flock(inFlight, LOCK_EX), 0);
    EXPECT_EQ(RemoveStaleTemporaries(path), 3u);
    ::close(inFlight);
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"save.dat", names[2], names[3], names[4], names[5], names[6], names[7]}));
    EXPECT_EQ(*ReadWholeFile(path), "whole");
    EXPECT_TRUE(IsAtomicTemporary(names[3]));
    EXPECT_FALSE(IsAtomicTemporary(names[3], "save.dat"));
    EXPECT_FALSE(IsAtomicTemporary(names[7]));
    EXPECT_EQ(RemoveStaleTemporaries((dir / "missing" / "x").string()), 0u);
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
