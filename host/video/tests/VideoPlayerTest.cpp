/*
 * Plays clips described by small JSON entries on a clock that advances a fixed quarter second per
 * Step, so every event can be checked against an exact frame number. The fixture builds one player
 * whose callbacks append to a shared event list, and the tests set a source, call Play or Prepare,
 * step, then compare that list with the player's state. Preparation happens during a step, not
 * inside the call that asks for it. The tests cover looping and resuming, ending without a loop,
 * sources that fail, and the picture and sound targets.
 */
#include <gtest/gtest.h>

#include "host/audio/AudioSource.h"
#include "host/loop/Time.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/video/VideoPlayer.h"
#include "host/video/tests/WatchedPlayer.h"

namespace {

using namespace Host;

class VideoPlayerTest : public Testing::Stepped<Testing::ContentFixture, 0.25f> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // One second at 4 frames a second makes each step exactly one video frame, so the video
        // ends on every fourth step played at normal speed.
        WriteContent(
            "Resources/Videos/intro.json",
            R"({"asset": "Host.VideoClip", "fields": {"length": 1, "frameRate": 4, "width": 640, "height": 360}})");
        WriteContent("Resources/Videos/blank.json", R"({"asset": "Host.VideoClip", "fields": {"length": 0}})");
        // The callbacks keep a reference to this vector, so a test may clear it between cases and
        // go on recording.
        player = Testing::WatchedPlayer(Create("Screen"), events);
    }

    VideoPlayer* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, AUrlPlaysOnTheSteppedClockWithItsEvents) {
    // Folder, extension and query play no part in the match: this URL still finds the entry named
    // intro.
    player->SetUrl("/sdcard/Android/data/game/files/Videos/intro.mp4?v=3");
    player->SetIsLooping(true);
    player->Play();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
    Step();  // frame 1: prepared, started and the first quarter second played
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frameCount(), 4u);
    EXPECT_DOUBLE_EQ(player->frameRate(), 4.0);
    ASSERT_TRUE(player->internalTexture());
    EXPECT_EQ(player->internalTexture()->width(), 640);
    EXPECT_EQ(player->internalTexture()->height(), 360);
    EXPECT_EQ(player->frame(), 1);
    Step(7);  // the end at frames 4 and 8, going round
    // Eight quarter seconds make two full passes. Looping raises the loop event at each end but no
    // further started event, and the second pass leaves the time at 0.
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "started @1", "loop @4", "loop @8"}));
    EXPECT_DOUBLE_EQ(player->time(), 0.0);

    player->Pause();
    Step(3);
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    player->SetPlaybackSpeed(2.0f);
    player->Play();            // resumes: no second start
    Time::SetTimeScale(0.5f);  // game time: 0.125 s a frame, at speed 2 a quarter of the video
    Step(2);
    EXPECT_DOUBLE_EQ(player->time(), 0.5);
    EXPECT_EQ(events.size(), 4u);
    player->SetFrame(0);
    EXPECT_EQ(player->frame(), 0);

    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    EXPECT_FALSE(player->internalTexture());
}

TEST_F(VideoPlayerTest, WithoutLoopingItEndsOnItsLastFrameAndPlaysAgainFromTheStart) {
    player->SetUrl("https://cdn.invalid/Videos/intro.mp4");
    player->Prepare();
    Step();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());  // prepared only
    player->Play();
    Step(4);  // frames 2-5
    // Playback starts in frame 2, so the fourth quarter second, and with it the end, falls in
    // frame 5.
    EXPECT_EQ(events, (std::vector<std::string>{"prepared @1", "started @2", "loop @5"}));
    EXPECT_FALSE(player->isPlaying());
    // Frames count from 0, so a finished video of 4 frames rests on 3 instead of wrapping to 0.
    EXPECT_EQ(player->frame(), 3);
    Step(4);
    EXPECT_EQ(events.size(), 3u);
    player->Play();
    Step();
    EXPECT_DOUBLE_EQ(player->time(), 0.25);
    // Unlike a resume after Pause, Play after the end counts as a new start: time runs from 0
    // again and started is raised once more.
    EXPECT_EQ(events.back(), "started @10");
}

TEST_F(VideoPlayerTest, AVideoThatCannotBeFoundRaisesTheErrorEvent) {
    struct Case {
        std::string url;
        std::string message;
    } cases[] = {
        {"https://cdn.invalid/Videos/outro.mp4",
         "Cannot play URL 'https://cdn.invalid/Videos/outro.mp4': no video entry"},
        {"", "Cannot play URL '': no video entry"},
        {"/data/Videos/..", "Cannot play URL '/data/Videos/..': no video entry"},
        {"/data/Videos/intro.mp4/..", "Cannot play URL '/data/Videos/intro.mp4/..': no video entry"},
        {"file:///data/blank.mp4", "Cannot play URL 'file:///data/blank.mp4': no video entry with a length"},
    };
    for (const auto& c : cases) {
        events.clear();
        logs().Clear();
        player->SetUrl(c.url);
        player->Play();
        Step();
        ASSERT_EQ(events.size(), 1u) << c.url;
        // A search limited to position 0 is a prefix test; the recorded text also ends in a frame
        // number that differs from case to case.
        EXPECT_EQ(events[0].rfind("error " + c.message, 0), 0u) << events[0];
        EXPECT_TRUE(logs().Contains("VideoPlayer on 'Screen': " + c.message, LogType::Error)) << c.url;
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
        // A failed source is reported once and not tried again on later frames.
        Step(4);
        EXPECT_EQ(events.size(), 1u);
    }
    // The clip source takes the clip's own entry.
    player->SetSource(VideoSource::VideoClip);
    player->Play();
    Step();
    EXPECT_EQ(events.back().rfind("error Cannot play its clip", 0), 0u);
}

TEST_F(VideoPlayerTest, PictureAndSoundTargets) {
    auto* sound = player->gameObject()->AddComponent<AudioSource>();
    Object* texture = Create("RT");
    player->SetRenderMode(VideoRenderMode::RenderTexture);
    player->SetTargetTexture(texture);
    player->SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    player->SetTargetAudioSource(0, sound);
    EXPECT_EQ(player->texture(), texture);
    EXPECT_EQ(player->GetTargetAudioSource(0), sound);
    // A track with no target set reads as null.
    EXPECT_EQ(player->GetTargetAudioSource(1), nullptr);
    player->SetRenderMode(VideoRenderMode::APIOnly);
    EXPECT_EQ(player->texture(), nullptr);
    world().DestroyImmediate(sound);
    // The player must not hand out a destroyed source, so the slot reads null straight after the
    // destruction.
    EXPECT_EQ(player->GetTargetAudioSource(0), nullptr);
}

}  // namespace
