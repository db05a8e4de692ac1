// The timeline's transform track on the host director, and the button that restarts a timeline.
#include <gtest/gtest.h>

#include <memory>

#include "game/Script/Game/UI/TimelinePlayerButton.h"
#include "game/Script/Game/UI/TransformTrack.h"
#include "host/anim/PlayableDirector.h"
#include "host/testing/HostFixture.h"

namespace {

// Sets up one clip that moves an object between two others, with a director that resolves the
// names. Play is left to the tests.
class TimelineTrackTest : public Host::Testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        start = Create("Start")->transform();
        end = Create("End")->transform();
        start->SetPosition({0, 0, 0});
        end->SetPosition({8, 4, 0});
        // The start keeps its default scale of 1, so the clip scales from 1 to 3 while it moves.
        end->SetLocalScale({3, 3, 3});
        mover = Create("Mover")->transform();
        asset = std::make_shared<Host::TimelineAsset>();
        asset->SetName("Move");
        // One second longer than the clip, so the timeline runs on after the clip has ended.
        asset->duration = 3;
        Host::TimelineClip clip;
        clip.start = 0;
        clip.duration = 2;
        // The values are names, not objects. The director maps "From" and "To" to the real ones
        // below, and a name without a match would leave the clip without that end.
        clip.references = {{"startTransform", "From"}, {"endTransform", "To"}};
        asset->tracks.push_back({"Mover", "TransformTrack", {clip}});
        director = Create("Director")->AddComponent<Host::PlayableDirector>();
        // Keeps the timeline still until a test calls Play, so the time counted in steps starts at
        // zero.
        director->SetPlayOnAwake(false);
        // The binding name must equal the track's name, "Mover", or the track has no object to
        // move.
        director->SetGenericBinding("Mover", mover->gameObject());
        director->SetReferenceValue("From", start->gameObject());
        director->SetReferenceValue("To", end->gameObject());
    }
    Host::Transform* start = nullptr;
    Host::Transform* end = nullptr;
    Host::Transform* mover = nullptr;
    std::shared_ptr<Host::TimelineAsset> asset;
    Host::PlayableDirector* director = nullptr;
};

TEST_F(TimelineTrackTest, AClipMovesItsTargetFromStartToEndAndHoldsTheEndPastIt) {
    director->Play(asset);
    // Two steps of 0.25 s reach 0.5 s of a 2 s clip, a quarter. Position: 8 × 0.25 = 2 and 4 ×
    // 0.25 = 1. Scale: 1 + (3 - 1) × 0.25 = 1.5.
    Step(2, 0.25f);
    EXPECT_EQ(mover->position(), Host::Vector3(2, 1, 0));  // a quarter of the way at 0.5 s
    EXPECT_EQ(mover->localScale(), Host::Vector3(1.5f, 1.5f, 1.5f));

    // Past the clip's end the behaviour clamps to the end transform exactly.
    TransformPlayableBehaviour behaviour;
    // Driven by hand without a director, so that the frame's time can lie beyond the clip's
    // duration.
    behaviour.Initialize(start, end);
    behaviour.OnBehaviourPlay({});
    Host::FrameData late;
    // 2.5 of 2 seconds is a ratio of 1.25. Unclamped, the object would overshoot to (10, 5, 0)
    // instead of stopping at (8, 4, 0).
    late.localTime = 2.5;
    late.duration = 2;
    behaviour.ProcessFrame(late, mover->gameObject());
    EXPECT_EQ(mover->position(), end->position());
    EXPECT_EQ(mover->localScale(), end->localScale());
    // Without its references a clip moves nothing.
    TransformPlayableBehaviour none;
    none.OnBehaviourPlay({});
    // A position that neither transform has, so any write by the behaviour would show.
    mover->SetPosition({9, 9, 9});
    none.ProcessFrame(late, mover->gameObject());
    EXPECT_EQ(mover->position(), Host::Vector3(9, 9, 9));
}

TEST_F(TimelineTrackTest, TheButtonRestartsItsTimelineFromTheStartAndNamesWhatIsMissing) {
    auto* button = Create("Button")->AddComponent<TimelinePlayerButton>();
    // The presses fill one gap at a time: first no director, then a director without a timeline,
    // then both. Each missing part has its own error, and a press with a part missing returns
    // without throwing.
    button->PlayTimeline();
    EXPECT_TRUE(logs().Contains("����Ŀ��Playable Directorδ���ã�", Host::LogType::Error));
    button->targetDirector = director;
    button->PlayTimeline();
    EXPECT_TRUE(logs().Contains("����Ҫ���ŵ�Timeline�ʲ�δ���ã�", Host::LogType::Error));
    button->timelineToPlay = asset;
    button->PlayTimeline();
    EXPECT_TRUE(logs().Contains("���ڲ���Timeline: Move"));
    // Four steps of 0.25 s add up to exactly 1.0, which shows that the timeline is running before
    // the button is pressed again.
    Step(4, 0.25f);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
    // Pressed in the middle of playback, it goes back to 0 instead of resuming from 1.0. The time
    // is read before another step can move it on.
    button->PlayTimeline();
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_EQ(director->state(), Host::PlayState::Playing);
}

}  // namespace
