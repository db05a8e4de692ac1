// The play-through bot as CI runs it: the chain it plays from the title, in order, the same story
// on a second run, a second start on a first run's save, screenshots drawn offscreen, and how it
// refuses a bad command line or a folder it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/bot/tests/BotProcess.h"
#include "host/testing/TempFolder.h"

namespace {

using BotProcess::Bot;
using BotProcess::BotRun;
using BotProcess::Happenings;
using BotProcess::Has;

// The whole chain, as the content lets a player follow it: each task entered, then completed.
const char* const kOpening[] = {
    "task 1 Destroy entered (actor 1001)",          "task 1 Destroy completed",
    "task 2 Explore entered (actor 40001)",         "task 2 Explore completed",
    "task 3 Collect entered (actor 50001)",         "task 3 Collect completed",
    "task 21 Repair entered (actor 30009)",         "task 21 Repair completed",
    "task 22 Upgrade entered (actor 20002)",        "task 22 Upgrade completed",
    "task 23 Deliver entered (actor 22001)",        "task 23 Deliver completed",
    "task 24 Finish entered (actor 22001)",         "task 24 Finish completed",
    "task 25 Rescue entered (actor 60001)",         "task 25 Rescue completed",
    "task 26 Activate entered (actor 70002)",       "task 26 Activate completed",
    "task 27 Defend entered (actor 70001)",         "task 27 Defend completed",
    "task 28 WeaponUpgrade entered (actor 20003)",  "task 28 WeaponUpgrade completed",
    "task 29 Exchange entered (actor 20004)",       "task 29 Exchange completed",
    "task 38 Defend entered (actor 70003)",         "task 38 Defend completed",
    "task 30 Pray entered (actor 80001)",           "task 30 Pray completed",
    "task 31 AthenaUpgrade entered (actor 30009)",  "task 31 AthenaUpgrade completed",
    "task 39 Defend entered (actor 70004)",         "task 39 Defend completed",
    "task 32 Collect entered (actor 50002)",        "task 32 Collect completed",
    "task 33 Collect entered (actor 50003)",        "task 33 Collect completed",
    "task 34 Collect entered (actor 50004)",        "task 34 Collect completed",
    "task 35 Collect entered (actor 50005)",        "task 35 Collect completed",
    "task 36 Gems entered (actor 90001)",           "task 36 Gems completed",
    "task 37 Activate entered (actor 90001)",       "task 37 Activate completed",
    "the chain is complete",
};

// Notes the bot makes when the content lacks what a player's touches need; the scenes and views
// provide all of it, so none may appear.
const char* const kContentGaps[] = {
    "note: the scene has no event system",
    "has no raycaster",
    "has no button to close it",
};

TEST(BotRunTest, ThePlayThroughTapsPastTheTitleAndPlaysTheChainInOrderTellingTheSameStoryTwice) {
    const BotRun run = Bot("--limit 600");
    const std::vector<std::string> story = Happenings(run.out);
    ASSERT_FALSE(story.empty()) << run.err;
    EXPECT_EQ(story.front(), "title: tap to skip the intro");
    std::size_t at = 0;
    for (const char* step : kOpening) {
        while (at < story.size() && story[at] != step) ++at;
        ASSERT_LT(at, story.size()) << "the story lacks, in its place: " << step << "\n" << run.out;
    }
    // What a player meets on the way: the opening's tutorial tapped away, the first wood, the tool bag.
    EXPECT_TRUE(Has(story, "view Tutorial closed")) << run.out;
    EXPECT_TRUE(Has(story, "resource Wood 3")) << run.out;
    EXPECT_TRUE(Has(story, "resource ToolBag 1")) << run.out;
    EXPECT_TRUE(Has(story, "statue level 1")) << run.out;
    EXPECT_TRUE(Has(story, "hammer level 2")) << run.out;
    // Past the gate: each of the three waves fought to its last enemy, the spear and the statue
    // raised, copper made.
    EXPECT_TRUE(Has(story, "enemies: 1 fell, 0 left")) << run.out;
    for (const char* wave : {"wave 70001 Completed", "wave 70003 Completed", "wave 70004 Completed"})
        EXPECT_TRUE(Has(story, wave)) << run.out;
    EXPECT_TRUE(Has(story, "weapon level 2")) << run.out;
    EXPECT_TRUE(Has(story, "resource Copper 1")) << run.out;
    EXPECT_TRUE(Has(story, "resource SpearBadge 1")) << run.out;
    EXPECT_TRUE(Has(story, "statue level 2")) << run.out;
    for (const std::string& line : story)
        for (const char* gap : kContentGaps) EXPECT_EQ(line.find(gap), std::string::npos) << line;
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("summary: 22 tasks completed, 54 enemies fell, the hero fell 0 times"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("summary: enemies fallen by kind: Swordman 24, Mage 9, Archer 15, Giant 6\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("summary: the chain is complete"), std::string::npos) << run.out;
    // A healthy play-through: the game logged no error and no warning.
    EXPECT_NE(run.out.find(" s of game time, 0 game errors and warnings\n"), std::string::npos) << run.out;

    // Again, with a screenshot of each moment, drawn offscreen: the seal's end among them.
    Host::Testing::TempFolder shots("brask-bot-chain");
    EXPECT_EQ(Bot("--limit 600 --screenshots '" + shots.path() + "'").out, run.out)
        << "seeded random and the fixed step: the same story";
    const std::vector<std::string> files = BotProcess::MomentFiles(run.out);
    ASSERT_FALSE(files.empty());
    EXPECT_TRUE(files.back().ends_with("-task-37-Activate-completed.png")) << files.back();
    EXPECT_EQ(BotProcess::FilesIn(shots.path()), files);
    BotProcess::ExpectPictures(shots.path(), files, 1280, 720);
}

TEST(BotRunTest, QuittingMidChainAndStartingAgainOnTheSameSaveResumesTheChainAndTheStock) {
    Host::Testing::TempFolder data("brask-bot-save");
    const std::string dir = " --data-dir '" + data.path() + "'";
    // Quit once the explore volume is done, before the tool bag is picked up (the opening talk,
    // tapped through first, takes the first seconds).
    const BotRun first = Bot("--limit 18" + dir);
    EXPECT_EQ(first.status, 1);
    const std::vector<std::string> before = Happenings(first.out);
    ASSERT_TRUE(Has(before, "task 2 Explore completed")) << first.out;
    ASSERT_FALSE(Has(before, "task 3 Collect completed")) << first.out;
    EXPECT_NE(first.out.find("summary: task 3 Collect not finished within 18 s"), std::string::npos) << first.out;

    const std::vector<std::string> again = Happenings(Bot("--limit 40" + dir).out);
    std::vector<std::string> tasks;
    for (const std::string& line : again)
        if (line.rfind("task ", 0) == 0) tasks.push_back(line);
    ASSERT_FALSE(tasks.empty());
    EXPECT_EQ(tasks.front(), "task 3 Collect entered (actor 50001)") << "the chain resumes where it was saved";
    EXPECT_FALSE(Has(again, "task 1 Destroy entered (actor 1001)"));
    EXPECT_TRUE(Has(again, "resource Wood 9")) << "the stock the first run gathered";
    EXPECT_TRUE(Has(again, "task 3 Collect completed"));
}

TEST(BotRunTest, ABadCommandLineIsRefusedWithItsReasonAndTheUsage) {
    const struct {
        const char* args;
        const char* reason;
    } cases[] = {
        {"--seed", "--seed needs a value"},
        {"--seed x", "--seed takes a whole number"},
        {"--seed -3", "--seed takes a whole number"},
        {"--limit 0", "--limit takes a number of seconds above 0"},
        {"--limit nan", "--limit takes a number of seconds above 0"},
        {"--fly", "unknown option --fly"},
        {"--window 0x720", "--window takes WIDTHxHEIGHT in pixels"},
        {"--window 640", "--window takes WIDTHxHEIGHT in pixels"},
        {"--screenshots", "--screenshots needs a value"},
    };
    for (const auto& c : cases) {
        const BotRun run = Bot(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: brask-bot"), std::string::npos) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

TEST(BotRunTest, WithoutAWindowTheScreenshotsAreDrawnOffscreenAndTheStoryStaysTheHeadlessOne) {
    Host::Testing::TempFolder shots("brask-bot-shots");
    const std::string folder = shots.path() + "/made/on/demand";
    const BotRun plain = Bot("--limit 18");
    const BotRun shot = Bot("--limit 18 --screenshots '" + folder + "'");
    EXPECT_EQ(shot.status, plain.status) << shot.err;
    EXPECT_EQ(shot.out, plain.out);
    const std::vector<std::string> files = BotProcess::MomentFiles(plain.out);
    // The opening talk, the tutorial and the first two tasks.
    ASSERT_EQ(files, (std::vector<std::string>{"001-view-Dialogue-opened.png", "002-view-Tutorial-opened.png",
                                               "003-task-1-Destroy-completed.png", "004-task-2-Explore-completed.png"}))
        << plain.out;
    EXPECT_EQ(BotProcess::FilesIn(folder), files);
    BotProcess::ExpectPictures(folder, files, 1280, 720);

    // A screenshot that cannot be written fails the run at its end, with the reason; the play and
    // its story go on.
    const std::string second = folder + "/" + files[1];
    std::filesystem::remove(second);
    std::filesystem::create_directories(second + "/in-the-way");
    const BotRun failed = Bot("--limit 18 --screenshots '" + folder + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.rfind("brask-bot: cannot write the screenshot " + second + ": ", 0), 0u) << failed.err;
    EXPECT_EQ(failed.err.find('\n'), failed.err.size() - 1) << "one line: " << failed.err;
    EXPECT_EQ(Happenings(failed.out), Happenings(plain.out));
}

TEST(BotRunTest, AScreenshotFolderThatCannotBeMadeOrAWindowWithoutADisplayStopsTheBotBeforeItPlays) {
    Host::Testing::TempFolder dir("brask-bot-bad");
    std::ofstream(dir.path() + "/file") << "in the way";
    const std::string blocked = dir.path() + "/file/shots";
    const struct {
        std::string args, prefix, line;
    } cases[] = {
        {"--screenshots '" + blocked + "'", "", "brask-bot: cannot use the screenshot folder " + blocked + ": "},
        {"--window", "env -u DISPLAY -u WAYLAND_DISPLAY", "brask-bot: no display (neither DISPLAY nor WAYLAND_DISPLAY"},
    };
    for (const auto& c : cases) {
        const BotRun run = Bot(c.args, c.prefix);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err.rfind(c.line, 0), 0u) << c.args << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

}  // namespace
