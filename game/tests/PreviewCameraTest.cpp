// The preview camera: glide times, holds in real time, chained requests, debug requests, holds
// until released, pauses and the cut-short end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Script/Game/Camera/PreviewCamera.h"
#include "game/tests/CameraFixture.h"
#include "host/loop/Time.h"
#include "host/testing/ExpectNear.h"

namespace GameTest {
namespace {

using Host::Testing::ExpectNear;

class PreviewCameraTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakeRig();
    }
    void TearDown() override {
        // The time scale is global and one test sets it to 0, so it is restored here before the
        // next test runs.
        Host::Time::SetTimeScale(1);
        CameraFixture::TearDown();
    }
    // The four moments of a request, noted as "<name>:<moment>" with the real time they came at.
    PreviewCamera::FocusOptions Noted(const std::string& name, bool debug = false) {
        // The outer lambda binds the request's name and the inner one is the callback itself.
        // Keeping `moment` as a bare pointer works because only string literals are passed, and
        // these live as long as the program.
        auto note = [this, name](const char* moment) {
            return [this, name, moment] {
                moments.push_back(name + ":" + moment);
                at.push_back(Host::Time::UnscaledTime());
            };
        };
        return {.onStart = note("start"),
                .onFocused = note("focused"),
                .onFreezeTimeEnded = note("held"),
                .onFinished = note("finished"),
                .isDebug = debug};
    }
    // Steps until `moment` was noted; false after `seconds`.
    bool Until(const std::string& moment, float seconds = 10) {
        // The list is searched before each step, so a moment already noted returns true without
        // advancing a frame. The limit adds up frame lengths instead of reading game time, so it
        // also runs out at time scale 0.
        for (float t = 0; t < seconds; t += kCameraFrame) {
            for (const std::string& m : moments)
                if (m == moment) return true;
            Step();
        }
        return false;
    }
    // Gives the time of the first match, or -1 if the moment was never noted.
    float At(const std::string& moment) const {
        for (std::size_t i = 0; i < moments.size(); ++i)
            if (moments[i] == moment) return at[i];
        return -1;
    }
    bool Live(Host::VirtualCamera* v) const { return v->priority() == LensrigCameraController::ACTIVE_CAMERA_PRIORITY; }

    // The two lists grow together: at[i] is the time of moments[i], so they must also be cleared
    // together.
    std::vector<std::string> moments;
    std::vector<float> at;
};

TEST_F(PreviewCameraTest, TheGlideTakesDistanceOverFiftyAndAtLeastHalfASecondEachWay) {
    struct Case {
        Host::Vector3 point;
        float seconds;
    };
    // Distance over fifty gives 10 / 50 = 0.2 seconds for the near point, which is raised to 0.5,
    // and 100 / 50 = 2 seconds for the far one.
    for (const Case& c : {Case{{10, 0, 0}, 0.5f}, Case{{0, 0, 100}, 2.0f}}) {
        SCOPED_TRACE(c.seconds);
        // Both rounds use the name "P" and At() returns the first match, so entries left from the
        // first round would hide those of the second.
        moments.clear();
        at.clear();
        PreviewCamera::Focus(c.point, 0, Noted("P"));
        EXPECT_TRUE(PreviewCamera::IsActive());
        EXPECT_TRUE(Live(preview));
        ASSERT_TRUE(Until("P:finished"));
        // Moments can only fall on frames, hence a tolerance of two and a half frames.
        EXPECT_NEAR(At("P:focused") - At("P:start"), c.seconds, 2.5f * kCameraFrame);
        EXPECT_NEAR(At("P:finished") - At("P:held"), c.seconds, 2.5f * kCameraFrame);
        ExpectNear(previewTarget->position(), hero->position());
        EXPECT_FALSE(PreviewCamera::IsActive());
        EXPECT_TRUE(Live(game));
        EXPECT_FALSE(Live(preview));
    }
}

TEST_F(PreviewCameraTest, AHoldCountsRealTimeWhileTheGameIsPaused) {
    PreviewCamera::Focus({10, 0, 0}, 2, Noted("P"));
    ASSERT_TRUE(Until("P:focused"));
    ExpectNear(previewTarget->position(), {10, 0, 0});
    // Paused only once the point is reached, so the two seconds measured below belong wholly to
    // the hold. The limit of 3 leaves one second to spare.
    Host::Time::SetTimeScale(0);
    ASSERT_TRUE(Until("P:held", 3));
    EXPECT_NEAR(At("P:held") - At("P:focused"), 2, 2.5f * kCameraFrame);
}

TEST_F(PreviewCameraTest, ARequestMadeDuringAPreviewChainsWithoutReturningInBetween) {
    // Hero and preview target are moved off the origin together, so the final check can tell a
    // return to this place from a return to the origin.
    hero->SetPosition({0, 0, -5});
    previewTarget->SetPosition({0, 0, -5});
    PreviewCamera::Focus({10, 0, 0}, 0.25f, Noted("A"));
    // A few frames put A under way, so B arrives during its glide out and has to wait.
    Step(3);
    PreviewCamera::Focus({10, 0, 30}, 0.25f, Noted("B"));
    EXPECT_EQ(moments, (std::vector<std::string>{"A:start"}));
    ASSERT_TRUE(Until("A:focused"));
    // From A's point straight on to B's.
    for (int frame = 0; frame < 640 && moments.back() != "B:focused"; ++frame) {
        Step();
        // Both points have x = 10, so a detour back towards the hero at x = 0 would show up here
        // at once.
        EXPECT_NEAR(previewTarget->position().x, 10, 1e-3f);
    }
    ASSERT_EQ(moments.back(), "B:focused");
    EXPECT_TRUE(Live(preview));
    ASSERT_TRUE(Until("A:finished"));
    // A's "held" never comes, because B takes over at the end of A's glide. A's "finished" is
    // still owed and follows B's, after the shared way back.
    EXPECT_EQ(moments, (std::vector<std::string>{"A:start", "A:focused", "B:start", "B:focused", "B:held", "B:finished",
                                                 "A:finished"}));
    // Back where the play camera's target stood when B started.
    ExpectNear(previewTarget->position(), {0, 0, -5});
    EXPECT_TRUE(Live(game));
    EXPECT_FALSE(PreviewCamera::IsActive());
}

TEST_F(PreviewCameraTest, ARequestDuringTheWayBackStartsFromTheMainTargetWhenThatOneEnds) {
    Host::Transform* main = Create("MainTarget")->transform();
    main->SetPosition({0, 0, 7});
    LensrigCameraController::SetMainTarget(main);
    PreviewCamera::Focus({10, 0, 7}, 0, Noted("A"));
    // With a hold of 0, "held" marks the start of the way back. A request made from here on does
    // not chain: A finishes in full before B starts.
    ASSERT_TRUE(Until("A:held"));
    PreviewCamera::Focus({-10, 0, 7}, 0, Noted("B"));
    ASSERT_TRUE(Until("B:start"));
    EXPECT_EQ(moments, (std::vector<std::string>{"A:start", "A:focused", "A:held", "A:finished", "B:start"}));
    ASSERT_TRUE(Until("B:finished"));
    EXPECT_FALSE(PreviewCamera::IsActive());
}

TEST_F(PreviewCameraTest, ADebugRequestRunsItsMomentsWithinAFrameAndMovesNothing) {
    previewTarget->SetPosition({1, 2, 3});
    PreviewCamera::Focus({50, 0, 0}, 2, Noted("D", true));
    // Only the start is noted inside the call. The other three moments follow within the next
    // step, without waiting for the requested hold of 2 seconds.
    EXPECT_EQ(moments, (std::vector<std::string>{"D:start"}));
    EXPECT_FALSE(PreviewCamera::IsActive());
    Step();
    EXPECT_EQ(moments, (std::vector<std::string>{"D:start", "D:focused", "D:held", "D:finished"}));
    // Further frames would reveal a glide that began late.
    Step(10);
    ExpectNear(previewTarget->position(), {1, 2, 3});
    EXPECT_TRUE(Live(game));
}

TEST_F(PreviewCameraTest, ANegativeHoldLastsUntilUnfreeze) {
    PreviewCamera::Unfreeze();  // nothing holds: nothing happens
    PreviewCamera::Focus({10, 0, 0}, -1, Noted("F"));
    ASSERT_TRUE(Until("F:focused"));
    EXPECT_FALSE(Until("F:held", 5));
    PreviewCamera::Unfreeze();
    // "held" is noted inside Unfreeze() itself, as no step lies between the two.
    EXPECT_EQ(moments.back(), "F:held");
    ASSERT_TRUE(Until("F:finished"));
}

TEST_F(PreviewCameraTest, APauseDuringAHoldLetsItEndAndStartsTheNextGlidePaused) {
    PreviewCamera::Focus({10, 0, 0}, 0.25f, Noted("P"));
    ASSERT_TRUE(Until("P:focused"));
    PreviewCamera::Pause();
    ASSERT_TRUE(Until("P:held", 1));
    // The hold has run out although the preview is paused, but the way back must not begin: after
    // 64 more frames the target is still on the point. Only Resume() lets it move.
    Step(64);
    ExpectNear(previewTarget->position(), {10, 0, 0});
    EXPECT_EQ(moments.back(), "P:held");
    PreviewCamera::Resume();
    ASSERT_TRUE(Until("P:finished"));
    ExpectNear(previewTarget->position(), {0, 0, 0});
}

TEST_F(PreviewCameraTest, UnloadMidPreviewDropsTheOwedMomentsAndReturnsToTheGameCamera) {
    PreviewCamera::Focus({10, 0, 0}, 0.25f, Noted("A"));
    PreviewCamera::Focus({20, 0, 0}, 0.25f, Noted("B"));
    ASSERT_TRUE(Until("A:focused"));
    // At this point A still owes "held" and "finished", and B is waiting with all four of its
    // moments. Unloading drops all of them, and the game camera is live again without a step.
    PreviewCamera::Unload();
    EXPECT_FALSE(PreviewCamera::IsActive());
    EXPECT_TRUE(Live(game));
    // Enough frames for a left-over hold or queued request to show itself in the list.
    Step(300);
    EXPECT_EQ(moments, (std::vector<std::string>{"A:start", "A:focused"}));
}

}  // namespace
}  // namespace GameTest
