/*
 * Drives a PlayableDirector through a 1.5 s timeline in frames of 0.25 s and checks when clips,
 * signals and the stop come. The fixture writes the timeline and a scene as content files, loads
 * the scene, and keeps pointers to the director and to two EventProbes: one on the director's
 * object, one on the object bound to the track. Signals show up as probe calls, clip events as
 * lines in the static Seen log, and the director's own events in two vectors. The time steps are
 * binary fractions, so their sums are exact and can be compared without drift.
 */
#include <gtest/gtest.h>

#include <limits>

#include "host/anim/PlayableAsset.h"
#include "host/anim/PlayableDirector.h"
#include "host/anim/tests/EventProbe.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneManager.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"

namespace AnimTest {
namespace {

using namespace Host;

// Records what the director tells the behaviours of the "Captions" track.
struct Seen {
    std::vector<std::string> calls;
    // The director makes the behaviours itself from a type name, so a test has no pointer to them;
    // both sides reach this static log instead.
    static Seen& Get() {
        static Seen s;
        return s;
    }
};
class CaptionBehaviour : public PlayableBehaviour {
public:
    // Start and stop belong to the whole graph: Pause and Resume add a second "play" to the log
    // but no second "start".
    void OnGraphStart(PlayableDirector&) override { Add("start"); }
    void OnGraphStop(PlayableDirector&) override { Add("stop"); }
    void OnBehaviourPlay(const FrameData& f) override {
        // Resolved in two steps: the clip maps "startTransform" to the exposed name "CamStart",
        // and the director's own references map that to the object "Cam Start".
        GameObject* from = f.director->Resolve(*f.clip, "startTransform");
        Add("play " + f.clip->displayName + " from " + (from ? from->name() : "none"));
    }
    void OnBehaviourPause(const FrameData& f) override { Add("pause " + f.clip->displayName); }
    // Local time counts from the clip's start: at 0.5 on the timeline, a clip that starts at 0.25
    // logs 0.250000, as std::to_string writes six decimals.
    void ProcessFrame(const FrameData& f, GameObject* binding) override {
        Add(f.clip->displayName + " " + std::to_string(f.localTime) + "/" + std::to_string(f.duration) + " on " +
            (binding ? binding->name() : "none"));
    }

private:
    static void Add(std::string s) { Seen::Get().calls.push_back(std::move(s)); }
};
// The timeline's JSON names this type by its string, so it has to be registered before a test
// loads the asset.
const TypeRegistration kCaption = RegisterType<CaptionBehaviour>("AnimTest.CaptionBehaviour").Base<PlayableBehaviour>();

// At speed 1, with Play called at frame 0, frame n stands at n * 0.25 s.
class TimelineTest : public Testing::Stepped<Testing::ContentFixture, 0.25f> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The log is static and outlives each test, so lines of an earlier one would otherwise
        // show up here.
        Seen::Get().calls.clear();
        // The clip covers 0.25 to 0.75. The markers are listed out of time order on purpose of the
        // checks below, which expect 0.5 before 1.0; only the "Dialog" marker names a track.
        WriteContent("Resources/Timeline/Intro.json", R"({"asset": "Host.TimelineAsset", "fields": {
            "duration": 1.5,
            "tracks": [{"name": "Captions", "behaviour": "AnimTest.CaptionBehaviour",
                        "clips": [{"displayName": "hello", "start": 0.25, "duration": 0.5,
                                   "references": [{"name": "startTransform", "exposedName": "CamStart"}]}]},
                       {"name": "Camera"}],
            "markers": [{"time": 1.0, "signal": "Dialog", "track": "Captions", "functionName": "OpenDialog", "intParameter": 12},
                        {"time": 0.5, "signal": "Tutorial", "functionName": "Say", "stringParameter": "tutorial"}]}})");
        // With playOnAwake off, nothing runs until a test calls Play. The director refers to
        // "cam", which is listed after it, so references have to resolve regardless of the order
        // of the objects.
        WriteContent("Scenes/Cut.json", R"({"objects": [
            {"id": "ui", "name": "UI", "components": [{"type": "AnimTest.EventProbe"}]},
            {"name": "Director", "components": [{"type": "AnimTest.EventProbe"},
              {"type": "Host.PlayableDirector", "fields": {"playableAsset": {"asset": "Timeline/Intro"},
                 "playOnAwake": false, "bindings": [{"name": "Captions", "target": {"ref": "ui"}}],
                 "references": [{"name": "CamStart", "target": {"ref": "cam"}}]}}]},
            {"id": "cam", "name": "Cam Start"}]})");
        SceneManager::RegisterFile("Cut", "Scenes/Cut.json");
        EXPECT_TRUE(SceneManager::LoadScene("Cut"));
        GameObject* d = GameObject::Find("Director");
        director = d->GetComponent<PlayableDirector>();
        own = d->GetComponent<EventProbe>();
        ui = GameObject::Find("UI")->GetComponent<EventProbe>();
        director->stopped.Add([this](PlayableDirector*) { stoppedAt.push_back(Time::FrameCount()); });
        // Noted in the order of emission, whichever object gets the call.
        director->signalEmitted.Add([this](PlayableDirector*, const SignalMarker& m) { signals.push_back(m.signal); });
    }

    PlayableDirector* director = nullptr;
    EventProbe* own = nullptr;
    EventProbe* ui = nullptr;
    std::vector<int> stoppedAt;
    std::vector<std::string> signals;
};

TEST_F(TimelineTest, SignalsCallTheirObjectsAtTheirTimesAndTheEndStops) {
    ASSERT_NE(director, nullptr);
    EXPECT_DOUBLE_EQ(director->duration(), 1.5);
    EXPECT_EQ(director->GetGenericBinding("Captions"), ui->gameObject());
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    Step(2);  // frame 2: time 0.5
    // The "Tutorial" marker names no track, so the director's own object is called, not the bound
    // one.
    EXPECT_EQ(own->Frames("Say"), (std::vector<int>{2}));
    EXPECT_EQ(own->calls[0].argument, "tutorial");
    Step(2);  // frame 4: time 1.0, the dialog on the bound object
    EXPECT_EQ(ui->Frames("OpenDialog"), (std::vector<int>{4}));
    EXPECT_EQ(ui->calls[0].argument, "12");
    EXPECT_TRUE(stoppedAt.empty());
    Step(2);  // frame 6: the end
    EXPECT_EQ(stoppedAt, (std::vector<int>{6}));
    EXPECT_EQ(signals, (std::vector<std::string>{"Tutorial", "Dialog"}));
    // Reaching the end leaves the director as Stop does: not started, with its time back at 0.
    EXPECT_FALSE(director->IsStarted());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    // Further frames must neither stop it again nor repeat a signal.
    Step(4);
    EXPECT_EQ(stoppedAt.size(), 1u);
    EXPECT_EQ(ui->calls.size(), 1u);
}

TEST_F(TimelineTest, PauseHoldsTimeAndClipBehavioursSeeTheirLocalTime) {
    director->Play();
    Step();  // 0.25: the clip begins
    director->Pause();
    EXPECT_EQ(director->state(), PlayState::Paused);
    Step(8);
    EXPECT_DOUBLE_EQ(director->time(), 0.25);
    director->Resume();
    Step(3);  // 0.5, 0.75 (the clip is left), 1.0
    director->Stop();
    // Pausing inside the clip pauses its behaviour, and resuming plays it again. The start of a
    // clip belongs to it but its end does not: at 0.75 there is a "pause" and no line with local
    // time 0.500000.
    EXPECT_EQ(Seen::Get().calls,
              (std::vector<std::string>{"start", "play hello from Cam Start", "hello 0.000000/0.500000 on UI",
                                        "pause hello", "play hello from Cam Start", "hello 0.250000/0.500000 on UI",
                                        "pause hello", "stop"}));
    EXPECT_EQ(stoppedAt.size(), 1u);
}

TEST_F(TimelineTest, WrapModes) {
    director->SetExtrapolationMode(DirectorWrapMode::Hold);
    director->Play();
    // Ten frames would be 2.5 s; holding clamps the time to the duration and stays in the Playing
    // state.
    Step(10);
    EXPECT_DOUBLE_EQ(director->time(), 1.5);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_TRUE(stoppedAt.empty());
    EXPECT_EQ(signals.size(), 2u);  // each once, however long it holds
    director->Stop();

    signals.clear();
    director->SetExtrapolationMode(DirectorWrapMode::Loop);
    director->Play();
    // 18 * 0.25 = 4.5 s, exactly three times 1.5, so the last frame has wrapped round to 0.
    Step(18);  // three passes of 1.5 s
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_EQ(signals, (std::vector<std::string>{"Tutorial", "Dialog", "Tutorial", "Dialog", "Tutorial", "Dialog"}));
    EXPECT_EQ(stoppedAt.size(), 1u);  // only the Stop above
}

TEST_F(TimelineTest, TheRootSpeedScalesTimeClipsAndSignals) {
    // Asks the director for its graph on each call, so it acts on the graph of the moment, or on
    // none after Stop.
    const auto setSpeed = [this](double speed) { director->playableGraph().GetRootPlayable(0).SetSpeed(speed); };
    // At 2 the 1.5 s timeline takes three frames of 0.25 s; the clip runs twice as fast and the
    // signals come at their timeline times.
    director->Play();
    setSpeed(2.0);
    Step(3);
    // Each frame moves 0.5 s: frame 1 is at 0.5 with the clip at local 0.25, frame 2 at 1.0 with
    // the clip left behind, and frame 3 at the end.
    EXPECT_EQ(own->Frames("Say"), (std::vector<int>{1}));
    EXPECT_EQ(ui->Frames("OpenDialog"), (std::vector<int>{2}));
    EXPECT_EQ(stoppedAt, (std::vector<int>{3}));
    EXPECT_EQ(Seen::Get().calls, (std::vector<std::string>{"start", "play hello from Cam Start",
                                                           "hello 0.250000/0.500000 on UI", "pause hello", "stop"}));

    // Set in the middle of playing, a speed keeps the time reached and runs from there.
    struct Change {
        double speed;
        int frames;
        double time;  // after the frames
    };
    // Speeds of 0, below 0 and NaN hold the time instead of moving it back or spoiling it. Then
    // 0.5 adds 2 * 0.125 to reach 0.5, and 3 adds 0.75 to reach 1.25.
    const Change changes[] = {
        {1.0, 1, 0.25}, {0.0, 4, 0.25}, {-1.0, 2, 0.25}, {std::numeric_limits<double>::quiet_NaN(), 2, 0.25},
        {0.5, 2, 0.5},  {3.0, 1, 1.25},
    };
    Seen::Get().calls.clear();
    signals.clear();
    director->Play();
    double reached = 0.0;
    for (const Change& c : changes) {
        setSpeed(c.speed);
        // Setting a speed must not move the time by itself; only the frames after it do.
        EXPECT_DOUBLE_EQ(director->time(), reached) << c.speed;
        Step(c.frames);
        reached = c.time;
        EXPECT_DOUBLE_EQ(director->time(), c.time) << c.speed;
        EXPECT_EQ(director->state(), PlayState::Playing) << c.speed;
    }
    EXPECT_EQ(signals, (std::vector<std::string>{"Tutorial", "Dialog"}));
    // The first speeds use up frames 4 to 12 and hold at 0.25. Two frames at half speed reach 0.5
    // at frame 14, and frame 15 jumps from 0.5 to 1.25, passing the marker at 1.0.
    EXPECT_EQ(own->Frames("Say"), (std::vector<int>{1, 14}));  // frames 4 to 15 this time
    EXPECT_EQ(ui->Frames("OpenDialog"), (std::vector<int>{2, 15}));

    // A graph lives from Play to Stop; the next one starts at speed 1, and an old handle leads nowhere.
    const Playable old = director->playableGraph().GetRootPlayable(0);
    EXPECT_TRUE(old.IsValid());
    EXPECT_DOUBLE_EQ(old.GetSpeed(), 3.0);
    // The graph has a single root, so index 1 gives an invalid handle.
    EXPECT_FALSE(director->playableGraph().GetRootPlayable(1).IsValid());
    director->Stop();
    EXPECT_FALSE(director->playableGraph().IsValid());
    EXPECT_FALSE(old.IsValid());
    setSpeed(5.0);  // nothing to set
    director->Play();
    // Goes through a copy because old is const. The new graph must not feel it, which the speed of
    // 1 and the 0.25 s step below show.
    Playable(old).SetSpeed(5.0);
    EXPECT_DOUBLE_EQ(director->playableGraph().GetRootPlayable(0).GetSpeed(), 1.0);
    Step();
    EXPECT_DOUBLE_EQ(director->time(), 0.25);
}

// The JSON leaves out playOnAwake, bindings and references, so this covers their defaults: playing
// begins with the load.
TEST_F(TimelineTest, ADirectorInASceneCanPlayOnAwake) {
    WriteContent("Scenes/Auto.json", R"({"objects": [{"name": "Auto", "components": [{"type": "AnimTest.EventProbe"},
        {"type": "Host.PlayableDirector", "fields": {"playableAsset": {"asset": "Timeline/Intro"}}}]}]})");
    SceneManager::RegisterFile("Auto", "Scenes/Auto.json");
    ASSERT_TRUE(SceneManager::LoadScene("Auto"));
    auto* d = GameObject::Find("Auto")->GetComponent<PlayableDirector>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->state(), PlayState::Playing);
    std::vector<int> ends;
    // Added after playing has begun, but still in time for the end at frame 6.
    d->stopped.Add([&](PlayableDirector*) { ends.push_back(Time::FrameCount()); });
    Step(6);
    EXPECT_EQ(ends, (std::vector<int>{6}));
    // The dialog marker's track is bound to nothing here.
    EXPECT_TRUE(
        logs().Contains("PlayableDirector on 'Auto': signal 'Dialog' goes to track 'Captions', which is bound "
                        "to nothing",
                        LogType::Warning));
}

// A clip asset makes each clip's behaviour itself, from the references it resolves.
class CaptionAsset : public PlayableAsset {
public:
    // Called once for the clip before the graph starts, which is why "create" comes ahead of
    // "start" in the log. The owner is the director's object.
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director, const TimelineClip& clip,
                                                      GameObject* owner) override {
        GameObject* from = director.Resolve(clip, "startTransform");
        Seen::Get().calls.push_back("create " + clip.displayName + " from " + (from ? from->name() : "none") + " for " +
                                    owner->name());
        return std::make_unique<CaptionBehaviour>();
    }
};
const TypeRegistration kCaptionAsset = RegisterType<CaptionAsset>("AnimTest.CaptionAsset").Base<PlayableAsset>();

TEST_F(TimelineTest, ATrackNamingAClipAssetPlaysTheBehavioursItsClipsMake) {
    auto asset = std::make_shared<TimelineAsset>();
    asset->duration = 1.5;
    TimelineClip clip;
    clip.displayName = "hello";
    clip.start = 0.25;
    clip.duration = 0.5;
    clip.references = {{"startTransform", "CamStart"}};
    // The clip is copied into the track, so it has to be filled in first. The track's type name
    // may be that of a clip asset as well as of a behaviour.
    asset->tracks.push_back({"Captions", "AnimTest.CaptionAsset", {clip}});
    // The bindings and references of the scene stay with the director and are matched by name, so
    // the new asset finds "Captions" and "CamStart" again.
    director->SetPlayableAsset(asset);
    director->Play();
    Step();  // 0.25: the clip begins
    director->Stop();
    EXPECT_EQ(Seen::Get().calls, (std::vector<std::string>{"create hello from Cam Start for Director", "start",
                                                           "play hello from Cam Start", "hello 0.000000/0.500000 on UI",
                                                           "pause hello", "stop"}));
}

}  // namespace
}  // namespace AnimTest
