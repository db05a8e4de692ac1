/*
 * Plays clips through audio sources and checks both the sources' own state and what AudioRecorder
 * wrote down about them. The fixture steps the host by a fixed 0.25 s a frame, so positions, clip
 * ends and recorded frame numbers can be worked out exactly. The last test builds a bare engine
 * instead, because the fixture's host records from its start.
 */
#include <gtest/gtest.h>

#include "host/assets/Resources.h"
#include "host/audio/AudioRecorder.h"
#include "host/audio/AudioSource.h"
#include "host/base/Log.h"
#include "host/engine/Engine.h"
#include "host/loop/Time.h"
#include "host/scene/SceneManager.h"
#include "host/testing/ContentFixture.h"
#include "host/testing/SteppedFixture.h"
#include "host/testing/TempFolder.h"

namespace {

using namespace Host;

// The step length is part of what the tests expect: Step(2) is half a second of sound, and a
// changed step would shift nearly every time below.
class AudioSourceTest : public Testing::Stepped<Testing::ContentFixture, 0.25f> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        WriteContent("Resources/Audio/Theme.json", R"({"asset": "Host.AudioClip", "fields": {"length": 2}})");
        WriteContent("Resources/Audio/Hit.json", R"({"asset": "Host.AudioClip", "fields": {"length": 0.5}})");
        WriteContent("Scenes/Hall.json", R"({"objects": [{"name": "Music", "components": [{"type": "Host.AudioSource",
            "fields": {"clip": {"asset": "Audio/Theme"}, "loop": true, "volume": 0.8, "spatialBlend": 0}}]}]})");
        SceneManager::RegisterFile("Hall", "Scenes/Hall.json");
    }
    // (action, clip, source, frame) of each record.
    static std::vector<std::string> Lines() {
        // Indexed by the action's numeric value, so the names must stay in the order of the enum,
        // and a new action needs its name here.
        static const char* names[] = {"play", "one-shot", "pause", "unpause", "stop"};
        std::vector<std::string> out;
        for (const auto& r : AudioRecorder::Records())
            out.push_back(std::string(names[static_cast<int>(r.action)]) + " " + r.clip + " on " + r.sourceName + " @" +
                          std::to_string(r.frame));
        return out;
    }
};

TEST_F(AudioSourceTest, TheRecorderHearsWhatPlaysWhenAndWhere) {
    ASSERT_TRUE(SceneManager::LoadScene("Hall"));
    auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());                                      // plays on awake
    EXPECT_EQ(music->clip(), Resources::Load<AudioClip>("Audio/Theme"));  // the one clip of that name

    Step(2);
    auto hit = Resources::Load<AudioClip>("Audio/Hit");
    // Recorded at the source's volume times the scale: 0.8 * 0.5 = 0.4.
    music->PlayOneShot(hit, 0.5f);
    music->SetMute(true);
    // A muted one-shot is still written down, at volume 0, which is why the list below has two of
    // them at frame 2.
    music->PlayOneShot(hit);
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    Step(4);
    EXPECT_FLOAT_EQ(music->time(), 0.5f);  // paused
    music->UnPause();
    Time::SetTimeScale(0.0f);  // sound runs on
    Step(8);
    EXPECT_FLOAT_EQ(music->time(), 0.5f);  // 0.5 + 2 s around a 2 s loop
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());

    // The frames add up the steps: 2 before the pause, 4 more to the resume at 6, 8 more to the
    // stop at 14.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"play Theme on Music @0", "one-shot Hit on Music @2",
                                                 "one-shot Hit on Music @2", "pause Theme on Music @2",
                                                 "unpause Theme on Music @6", "stop Theme on Music @14"}));
    const auto& r = AudioRecorder::Records();
    EXPECT_FLOAT_EQ(r[0].volume, 0.8f);
    EXPECT_TRUE(r[0].loop);
    EXPECT_FLOAT_EQ(r[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(r[2].volume, 0.0f);  // muted
    EXPECT_FLOAT_EQ(r[1].time, 0.5f);
    EXPECT_EQ(r[1].source, music);
}

TEST_F(AudioSourceTest, ClipsAndOneShotsRunOutAtTheirLength) {
    GameObject* g = Create("Gun");
    auto* source = g->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("Reload", 1.0f));
    source->SetPitch(2.0f);  // twice as fast
    source->Play();
    // Takes the source's pitch as well: 2.5 s at pitch 2 last 1.25 s, or five steps.
    source->PlayOneShot(AudioClip::Create("Shell", 2.5f));
    Step(1);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    // Two steps at pitch 2 cover the 1 s clip, and its time falls back to 0.
    Step(1);
    EXPECT_FALSE(source->time() > 0.0f);  // the clip is over
    EXPECT_TRUE(source->isPlaying());     // the one-shot is not (1.25 s at pitch 2)
    Step(3);
    EXPECT_FALSE(source->isPlaying());
    // Sounds that run out by themselves leave no stop record.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"play Reload on Gun @0", "one-shot Shell on Gun @0"}));

    source->SetTime(0.75f);  // a time set while stopped is where the next play starts
    source->Play();
    // 0.75 + 0.25 * 2 = 1.25 is past the 1 s end; a play from 0 would still be at 0.5.
    Step(1);
    EXPECT_FALSE(source->isPlaying());
    source->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetEnabled(false);
    source->Play();  // a disabled source stays silent
    // The two records above and the play from 0.75; the play while disabled adds none.
    EXPECT_EQ(AudioRecorder::Records().size(), 3u);
}

}  // namespace

namespace {

TEST_F(AudioSourceTest, WithRecordingOffPlaysStillRunButAreNotWrittenDown) {
    auto* source = Create("Fx")->AddComponent<Host::AudioSource>();
    source->SetClip(Host::Resources::Load<Host::AudioClip>("Audio/Hit"));
    Host::AudioRecorder::SetRecording(false);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(Host::AudioRecorder::Records().empty());
    Host::AudioRecorder::SetRecording(true);
    source->Stop();
    // The play made while recording was off is not added afterwards, so the stop stands alone.
    ASSERT_EQ(Host::AudioRecorder::Records().size(), 1u);
    EXPECT_EQ(Host::AudioRecorder::Records()[0].action, Host::AudioAction::Stop);
    // Each test host starts recording.
    Host::AudioRecorder::SetRecording(false);
    // Recording was switched off just before, so finding it on afterwards is the new host's doing
    // and no leftover.
    RestartHost();
    EXPECT_TRUE(Host::AudioRecorder::Recording());
}

TEST(AudioRecorderTest, AHostThatWasNotAskedToRecordKeepsNoRecords) {
    // Declared before the engine, so the folder outlives it.
    Host::Testing::TempFolder folder("brask-audio");
    Host::EngineOptions options;
    options.persistentFolder = folder.path() + "/persistent";
    options.cacheFolder = folder.path() + "/cache";
    // The console switch is not tied to this engine, so it is put back once the inner block has
    // destroyed the engine.
    Host::Log::SetConsoleEnabled(false);
    {
        Host::Engine engine(options);
        EXPECT_FALSE(Host::AudioRecorder::Recording());
        auto* source = engine.world().CreateGameObject("Fx")->AddComponent<Host::AudioSource>();
        source->SetClip(Host::AudioClip::Create("Hit", 0.5f));
        source->Play();
        source->PlayOneShot(Host::AudioClip::Create("Shell", 1.0f));
        engine.Step();
        // Playback does not depend on the recorder: the source still runs with nothing written
        // down.
        EXPECT_TRUE(source->isPlaying());
        source->Stop();
        EXPECT_TRUE(Host::AudioRecorder::Records().empty());
    }
    Host::Log::SetConsoleEnabled(true);
}

}  // namespace
