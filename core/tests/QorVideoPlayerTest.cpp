/*
 * Plays a ten-second clip through the video component in frames of 0.05 seconds, and records its
 * start, pause, resume and finish callbacks in one list. The order in that list shows which calls
 * took effect in which state. Play works only after the component has started, and the start is
 * reported some frames later, once the video is prepared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/UI/QorVideoPlayer.h"
#include "host/audio/AudioSource.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/ui/Image.h"
#include "host/video/VideoPlayer.h"

namespace {

using Qor::UI::QorVideoPlayer;

class QorVideoPlayerTest : public Host::Testing::Stepped<Host::Testing::ContentFixture, 0.05f> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Some tests count log lines, and the switch belongs to a static class, so TearDown turns
        // it off again.
        Qor::D::SetEnable(true);
        WriteContent("Resources/Videos/ten.json",
                     R"({"asset": "Host.VideoClip", "fields": {"length": 10, "frameRate": 30, "width": 1280,)"
                     R"( "height": 720}})");
        Host::GameObject* g = Create("Video");
        image = g->AddComponent<Host::RawImage>();
        video = g->AddComponent<QorVideoPlayer>();
        video->SetOnStartListener([this] { heard.push_back("start"); });
        video->SetOnPauseListener([this] { heard.push_back("pause"); });
        video->OnResume = [this] { heard.push_back("resume"); };
        video->SetOnFinishListener([this] { heard.push_back("finish"); });
        // Lets the component start; without this frame every Play below would end in the error
        // that the last test expects.
        Step();
    }
    void TearDown() override {
        Qor::D::SetEnable(false);
        ContentFixture::TearDown();
    }

    // Plays the ten-second video up to its first playing frame.
    void Started() {
        video->Play("https://cdn.invalid/v/ten.mp4");
        Step(2);
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_EQ(heard, (std::vector<std::string>{"start"}));
    }

    Host::RawImage* image = nullptr;
    QorVideoPlayer* video = nullptr;
    std::vector<std::string> heard;
};

TEST_F(QorVideoPlayerTest, StartingFindsThePlayerAndASilentAudioSource) {
    ASSERT_NE(video->videoPlayer(), nullptr);
    ASSERT_NE(video->audioSource(), nullptr);
    EXPECT_FALSE(video->videoPlayer()->playOnAwake());
    EXPECT_FALSE(video->audioSource()->playOnAwake());
    video->SetAudioValue(0.25f);
    EXPECT_FLOAT_EQ(video->GetAudioValue(), 0.25f);
}

TEST_F(QorVideoPlayerTest, AVideoPlaysIntoTheImageAndEndsOnceWithinATenthOfItsEnd) {
    video->Play("https://cdn.invalid/v/ten.mp4");
    EXPECT_EQ(video->videoPlayer()->GetTargetAudioSource(0), video->audioSource());
    EXPECT_EQ(video->videoPlayer()->audioOutputMode(), Host::VideoAudioOutputMode::AudioSource);
    double lastTime = 0;
    // 400 frames are 20 seconds, twice the clip, so a finish that never comes ends the loop
    // instead of hanging it.
    for (int frame = 0; frame < 400 && heard.size() < 2; ++frame) {
        // Read before the step, because the component's end test in that step still sees this
        // time.
        lastTime = video->videoPlayer()->time();
        Step();
        if (heard.size() == 1) {
            EXPECT_EQ(image->texture(), video->videoPlayer()->internalTexture());
            EXPECT_FLOAT_EQ(video->GetVideoDuration(), 10.0f);
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "finish"}));
    // By 9.9 s of player time (the end test sees the time of the frame before).
    EXPECT_GE(lastTime, 9.9 - 1e-4);
    EXPECT_LE(lastTime, 9.9 + 1e-4) << lastTime;
    EXPECT_FALSE(video->videoPlayer()->isPlaying());
    // The finish must not be reported again in the frames after the end.
    Step(10);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(logs().Count("OnFinishPlay...."), 1);
}

// Calls that don't fit the state are ignored without a callback. Stopping a running video reports
// a finish, and a second stop reports nothing.
TEST_F(QorVideoPlayerTest, PauseResumeAndStopActOnlyInTheirStates) {
    video->Pause();
    video->Resume();
    video->Stop();
    Step();
    EXPECT_TRUE(heard.empty());

    Started();
    video->Resume();  // not paused
    video->Pause();
    EXPECT_TRUE(video->Paused());
    video->Pause();  // not playing
    const float paused = video->GetVideoTime();
    Step(3);
    EXPECT_FLOAT_EQ(video->GetVideoTime(), paused);
    video->Resume();
    video->Stop();
    video->Stop();
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "pause", "resume", "finish"}));
}

TEST_F(QorVideoPlayerTest, SeeksWaitForThePreparedVideo) {
    // Nothing is prepared yet, so both seeks are dropped and not kept for later: the time reads 0.
    video->SetVideoTime(4);
    video->SetVideoTimeOffset(2);
    EXPECT_FLOAT_EQ(video->GetVideoTime(), 0);
    Started();
    video->SetVideoTime(3);
    EXPECT_FLOAT_EQ(video->GetVideoTime(), 3);
    // 3 - 5 would be -2, which is clamped to the beginning.
    video->SetVideoTimeOffset(-5);
    EXPECT_FLOAT_EQ(video->GetVideoTime(), 0);
    EXPECT_DOUBLE_EQ(video->videoPlayer()->time(), 0);
    video->SetVideoTimeOffset(1.5f);
    EXPECT_FLOAT_EQ(video->GetVideoTime(), 1.5f);
}

TEST_F(QorVideoPlayerTest, TheEndWindowIsATenthOfASecond) {
    const struct {
        double seek;
        bool finished;
    } rows[] = {{9.8, false}, {9.95, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seek);
        heard.clear();
        video->Play("https://cdn.invalid/v/ten.mp4");
        Step(2);
        video->SetVideoTime(row.seek);
        // Pauses the player underneath, not the component, so the time stays where it was sought
        // and no pause is reported.
        video->videoPlayer()->Pause();
        Step();
        EXPECT_EQ(heard,
                  row.finished ? (std::vector<std::string>{"start", "finish"}) : (std::vector<std::string>{"start"}));
    }
}

TEST_F(QorVideoPlayerTest, PlayingAgainRestartsTheCycle) {
    Started();
    Step(20);
    // Replaces a running video after about a second. The time is back at 0 at once and the dropped
    // run reports no finish.
    video->Play("https://cdn.invalid/v/ten.mp4");
    EXPECT_FLOAT_EQ(video->GetVideoTime(), 0);
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "start"}));
    EXPECT_LT(video->videoPlayer()->time(), 0.2);
}

TEST_F(QorVideoPlayerTest, TwoPlaysBeforePreparationStartOnce) {
    video->Play("https://cdn.invalid/v/ten.mp4");
    video->Play("https://cdn.invalid/v/ten.mp4");
    Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"start"}));
    // Both preparations complete, yet only one of them leads to a start.
    EXPECT_EQ(logs().Count("Prepared...."), 2);
    EXPECT_EQ(logs().Count("OnStartPlay...."), 1);
}

TEST_F(QorVideoPlayerTest, AUrlWithoutAVideoReportsNothing) {
    video->Play("https://cdn.invalid/v/missing.mp4");
    Step(5);
    EXPECT_TRUE(heard.empty());
}

TEST_F(QorVideoPlayerTest, PlayBeforeTheComponentStartedIsAnError) {
    // No frame passes between creation and Play, so this component hasn't started, unlike the
    // fixture's own.
    auto* fresh = Create("Fresh")->AddComponent<QorVideoPlayer>();
    fresh->Play("https://cdn.invalid/v/ten.mp4");
    EXPECT_EQ(logs().Count("[QorVideoPlayer] Play before the component started on \"Fresh\"", Host::LogType::Error), 1);
}

}  // namespace
