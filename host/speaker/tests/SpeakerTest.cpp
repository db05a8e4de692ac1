#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/audio/Mixer.h"
#include "host/speaker/Speaker.h"
#include "host/testing/LogCapture.h"

namespace {

using namespace Host;

TEST(SpeakerTest, TheDummyDriverOpensAndPullsBlocksFromTheMixer) {
    auto mixer = std::make_shared<Mixer>();
    Speaker speaker;
    ASSERT_TRUE(speaker.Open(mixer, {"dummy", 480}));
    EXPECT_EQ(speaker.driver(), "dummy");
    // The device runs on its own clock: wait (bounded) until it has pulled a few blocks.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    while (mixer->blocks() < 3 && std::chrono::steady_clock::now() < until)
        cv.wait_for(lock, std::chrono::milliseconds(5));
    EXPECT_GE(mixer->blocks(), 3u);
    EXPECT_GE(speaker.blocks(), 3u);
    speaker.Close();
    EXPECT_FALSE(speaker.IsOpen());
}

TEST(SpeakerTest, ADriverThatDoesNotOpenFallsBackToTheDummyOneWithOneLine) {
    Testing::LogCapture log;
    Speaker speaker;
    ASSERT_TRUE(speaker.Open(std::make_shared<Mixer>(), {"no-such-driver", 480}));
    EXPECT_EQ(speaker.driver(), "dummy");
    const auto lines = log.Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("No audio device (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("): the game runs mute"), std::string::npos) << lines[0];
    // Asked for by name, the dummy driver is no fault.
    log.Clear();
    ASSERT_TRUE(speaker.Open(std::make_shared<Mixer>(), {"dummy", 480}));
    EXPECT_TRUE(log.Messages().empty());
}

}  // namespace
