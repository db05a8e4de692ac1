// The play-through bot in the game's window (on the virtual display the test runs under): the same
// story as headless, and a screenshot of each moment in the window's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/tests/BotProcess.h"
#include "host/testing/TempFolder.h"

namespace {

// The chain's first part: four tasks, the repair's and the tool upgrade's views among the moments.
// The whole chain takes about 25 times as long in the window as headless (a sanitized build drawing
// every frame in software), so the test plays this part; in the window it takes about 35 s.
constexpr const char* kPart = "--limit 50";

TEST(BotWindowTest, InAWindowTheBotTellsTheHeadlessStoryAndWritesAScreenshotOfEachMoment) {
    Host::Testing::TempFolder shots("brask-bot-window");
    const BotProcess::BotRun headless = BotProcess::Bot(kPart);
    const BotProcess::BotRun shown =
        BotProcess::Bot(std::string(kPart) + " --window 320x180 --screenshots '" + shots.path() + "'");
    ASSERT_FALSE(headless.out.empty()) << headless.err;
    EXPECT_EQ(shown.status, headless.status) << shown.err;
    // Every line alike: the task order, the counts, the game-time stamps, the summary.
    EXPECT_EQ(shown.out, headless.out);
    const std::vector<std::string> story = BotProcess::Happenings(headless.out);
    for (const char* line : {"task 21 Repair completed", "view AthenaFix opened", "view ToolUpgrade opened"})
        EXPECT_TRUE(BotProcess::Has(story, line)) << "the part reaches " << line << "\n" << headless.out;

    const std::vector<std::string> files = BotProcess::MomentFiles(headless.out);
    EXPECT_EQ(BotProcess::FilesIn(shots.path()), files);
    BotProcess::ExpectPictures(shots.path(), files, 320, 180);
}

}  // namespace
