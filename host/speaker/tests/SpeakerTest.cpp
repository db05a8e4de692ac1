#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/audio/AudioSystem.h"
#include "host/audio/Mixer.h"
#include "host/engine/Engine.h"
#include "host/speaker/Speaker.h"
#include "host/testing/LogCapture.h"
#include "host/testing/TempFolder.h"

namespace {

using namespace Host;

// The device runs on its own clock: waits (bounded) until the mixer has rendered `blocks` blocks.
bool Pulled(const Mixer& mixer, std::uint64_t blocks) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    while (mixer.blocks() < blocks && std::chrono::steady_clock::now() < until)
        cv.wait_for(lock, std::chrono::milliseconds(5));
    return mixer.blocks() >= blocks;
}

TEST(SpeakerTest, TheDummyDriverOpensAndPullsBlocksFromTheMixer) {
    auto mixer = std::make_shared<Mixer>();
    Speaker speaker;
    ASSERT_TRUE(speaker.Open(mixer, {"dummy", 480}));
    EXPECT_EQ(speaker.driver(), "dummy");
    EXPECT_TRUE(Pulled(*mixer, 3));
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

// A host asked for sound opens the device on its own mixer and closes it when it shuts down.
TEST(SpeakerTest, AHostWithSoundPlaysItsMixerThroughTheDevice) {
    Testing::TempFolder folder("brask-speaker");
    EngineOptions options;
    options.persistentFolder = folder.path() + "/persistent";
    options.cacheFolder = folder.path() + "/cache";
    options.sound = true;
    options.audioDriver = "dummy";
    std::shared_ptr<Mixer> mixer;
    {
        Engine engine(options);
        mixer = AudioSystem::CurrentMixer();
        ASSERT_NE(mixer, nullptr);
        EXPECT_TRUE(Pulled(*mixer, 2));
    }
    // Shut down: the device is closed, so the mixer is left to this test alone.
    EXPECT_EQ(mixer.use_count(), 1);
}

}  // namespace
