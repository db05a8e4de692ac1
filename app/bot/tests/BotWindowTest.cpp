// The play-through bot in the game's window (on the virtual display the test runs under): the same
// story as headless, and a screenshot of each moment in the window's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/tests/BotProcess.h"
#include "host/testing/TempFolder.h"

namespace {

// The whole chain, its three waves among it. In a window it takes about 30 times as long as
// headless (a sanitized build drawing every frame in software): some 4 minutes at 320x180.
constexpr const char* kChain = "--limit 600";

TEST(BotWindowTest, InAWindowTheBotTellsTheHeadlessStoryAndWritesAScreenshotOfEachMoment) {
    Host::Testing::TempFolder shots("brask-bot-window");
    const BotProcess::BotRun headless = BotProcess::Bot(kChain);
    const BotProcess::BotRun shown =
        BotProcess::Bot(std::string(kChain) + " --window 320x180 --screenshots '" + shots.path() + "'");
    ASSERT_FALSE(headless.out.empty()) << headless.err;
    EXPECT_EQ(shown.status, headless.status) << shown.err;
    // Every line alike: the task order, the counts, the game-time stamps, the summary.
    EXPECT_EQ(shown.out, headless.out);
    const std::vector<std::string> story = BotProcess::Happenings(headless.out);
    for (const char* line : {"view AthenaFix opened", "wave 70001 Completed", "wave 70003 Completed",
                             "wave 70004 Completed", "the chain is complete"})
        EXPECT_TRUE(BotProcess::Has(story, line)) << "the chain reaches " << line << "\n" << headless.out;
    EXPECT_EQ(shown.status, 0) << shown.out;

    const std::vector<std::string> files = BotProcess::MomentFiles(headless.out);
    EXPECT_EQ(BotProcess::FilesIn(shots.path()), files);
    BotProcess::ExpectPictures(shots.path(), files, 320, 180);
}

}  // namespace
