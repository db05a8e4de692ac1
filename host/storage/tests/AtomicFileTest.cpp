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
