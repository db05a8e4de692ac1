/*
 * Checks which sounds SoundManager starts, on which source and with what volume and pitch, by
 * reading the host's audio recorder instead of listening to output. Make builds a manager from
 * clip names and clears the recorder, the tests call the play methods and advance game time, and
 * Plays returns the starts recorded so far. Time matters throughout: repeat limits, the spawn gap,
 * busy sources and record trimming all depend on how far the test has stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "game/Script/Game/UI/UIManager.h"
#include "host/audio/AudioRecorder.h"
#include "host/effects/Random.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/testing/HostFixture.h"

namespace {

using Host::AudioAction;
using Host::AudioRecorder;

class SoundManagerTest : public Host::Testing::HostFixture {
protected:
    // A manager with the clips `names` (each 1 s long), started at game time 0.
    SoundManager* Make(const std::vector<std::string>& names) {
        Host::GameObject* g = Create("Sound");
        // Inactive until the clips are added, so that the manager's start-up finds the finished
        // list.
        g->SetActive(false);
        auto* m = g->AddComponent<SoundManager>();
        // An empty name puts a null entry in the list, which is how a test asks for a missing
        // clip.
        for (const auto& n : names) m->soundEffects.push_back(n.empty() ? nullptr : Host::AudioClip::Create(n, 1.0f));
        g->SetActive(true);
        // A frame of zero length runs the start-up without moving game time.
        Step(1, 0.0f);
        AudioRecorder::Clear();
        return m;
    }
    // Returns a copy of the play records; it has to be called again after further sounds.
    static std::vector<Host::AudioRecord> Plays() {
        std::vector<Host::AudioRecord> out;
        for (const auto& r : AudioRecorder::Records())
            if (r.action == AudioAction::Play) out.push_back(r);
        return out;
    }
};

TEST_F(SoundManagerTest, StartUpMakesTheSourcesAndSkipsMissingClips) {
    // Four entries give three in the dictionary: the null one is skipped, while both clips named
    // "ui_tap" are kept.
    SoundManager* m = Make({"ui_tap", "", "ui_tap", "hit"});
    EXPECT_EQ(logs().Count("SoundManager 的 soundEffects 数组中发现一个空元素！", Host::LogType::Warning), 1);
    ASSERT_EQ(m->SoundEffectDict().size(), 3u);
    ASSERT_EQ(m->SoundSourcePool().size(), 10u);
    EXPECT_EQ(m->SoundSourcePool()[3]->gameObject()->name(), "SoundEffectSource_3");
    EXPECT_EQ(m->SoundSourcePool()[3]->transform()->parent(), m->transform());
    ASSERT_NE(m->AmbientAudioSource(), nullptr);
    EXPECT_TRUE(m->AmbientAudioSource()->loop());
    EXPECT_FALSE(m->SoundSourcePool()[0]->playOnAwake());

    // Two clips of one name: the earlier is always played.
    const auto first = m->SoundEffectDict()[0].clip;
    m->PlaySoundEffect("ui_tap");
    EXPECT_EQ(m->SoundSourcePool()[0]->clip(), first);

    // Bad names: errors from the plain play and the ambient play, silence elsewhere.
    m->PlaySoundEffect("nope");
    m->PlaySoundEffect("");
    m->PlaySoundEffectWithVolume("nope", 1);
    m->PlaySoundEffectDirect("nope");
    m->PlayAmbientSound("nope");
    EXPECT_EQ(logs().Count("SoundManager: 找不到名为 'nope' 的音效配置项。", Host::LogType::Error), 1);
    EXPECT_EQ(logs().Count("SoundManager: 在音效字典中找不到名为 'nope' 的音效或其 AudioClip 为空（用于环境音效）。",
                           Host::LogType::Error),
              1);
    // The one start is the "ui_tap" from above; none of the calls with a bad name reached a
    // source.
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(SoundManagerTest, RepeatsInsideTheWindowAreLimitedAndVaried) {
    Host::Random::InitState(7);
    SoundManager* m = Make({"hit"});
    // Four calls at the same game time: three sound and the fourth is dropped.
    for (int i = 0; i < 4; ++i) m->PlaySoundEffect("hit");
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 3u);
    // Indexed by how many plays of the clip are still in the window: each earlier one takes 0.1
    // off the volume and widens the pitch range, from exactly 1 for the first to within 0.15 of it
    // for the third.
    const float volumes[] = {1.0f, 0.9f, 0.8f};
    const float spreads[] = {0.0f, 0.1f, 0.15f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(plays[i].volume, volumes[i]) << i;
        EXPECT_LE(std::abs(plays[i].pitch - 1.0f), spreads[i] + 1e-6f) << i;
        // Each on a free source: the first idle one in pool order.
        EXPECT_EQ(plays[i].sourceName, "SoundEffectSource_" + std::to_string(i));
    }
    // The dropped fourth is not recorded.
    EXPECT_EQ(m->SoundPlayRecord("hit")->recentPlayTimes.size(), 3u);

    // Exactly one window later the earlier plays still count; a moment after, they have gone.
    Step(1, 0.1f);
    // All three earlier plays still count at 0.1 s, so this one is dropped as well.
    m->PlaySoundEffect("hit");
    EXPECT_EQ(Plays().size(), 3u);
    // Brings the total to 0.115625 s; with the window empty again the next play gets full volume
    // and unchanged pitch.
    Step(1, 0.015625f);
    m->PlaySoundEffect("hit");
    plays = Plays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_FLOAT_EQ(plays[3].volume, 1.0f);
    EXPECT_FLOAT_EQ(plays[3].pitch, 1.0f);
}

TEST_F(SoundManagerTest, WithEverySourceBusyTheCyclicOneIsCutOff) {
    std::vector<std::string> names;
    // Eleven different names keep the limit on repeats of one clip out of this test.
    for (int i = 0; i < 11; ++i) names.push_back("s" + std::to_string(i));
    SoundManager* m = Make(names);
    for (int i = 0; i < 10; ++i) m->PlaySoundEffect(names[static_cast<std::size_t>(i)]);
    // The ten clips last 1 s and no time passes, so the pool is full. This call takes source 0 and
    // the next one source 1, showing that the cycle moves on with each cut.
    m->PlaySoundEffect("s10");
    m->PlaySoundEffectDirect("s0");
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 12u);
    EXPECT_EQ(plays[10].sourceName, "SoundEffectSource_0");
    EXPECT_EQ(plays[10].clip, "s10");
    EXPECT_EQ(plays[11].sourceName, "SoundEffectSource_1");
    EXPECT_EQ(m->SoundSourcePool()[0]->clip()->name(), "s10");
}

TEST_F(SoundManagerTest, DistanceVolumeIsHorizontalFromTheCameraFocus) {
    Host::GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Host::Camera>();
    // Ten units up and looking straight down, so the view meets the ground at the origin and the
    // positions below are also offsets from the focus.
    cam->transform()->SetPositionAndRotation({0, 10, 0}, Host::Quaternion::Euler(90, 0, 0));
    SoundManager* m = Make({"step"});
    const Host::Vector3 focus = m->GetCameraGroundFocusPoint();
    EXPECT_NEAR(focus.x, 0, 1e-3f);
    EXPECT_NEAR(focus.y, 0, 1e-3f);
    EXPECT_NEAR(focus.z, 0, 1e-3f);
    // Full volume up to 5, silent at 15, linear between: at 10 it is (15 - 10) / (15 - 5) = 0.5.
    // Exactly 15 still starts a sound at volume 0, while 15.1 starts none. The heights of 3 and 50
    // change nothing.
    struct Case {
        Host::Vector3 at;
        bool plays;
        float volume;
    } cases[] = {{{5, 0, 0}, true, 1.0f},
                 {{0, 3, 10}, true, 0.5f},
                 {{15, 0, 0}, true, 0.0f},
                 {{15.1f, 0, 0}, false, 0},
                 {{0, 50, 0}, true, 1.0f}};
    for (const auto& c : cases) {
        AudioRecorder::Clear();
        Step(1, 0.25f);  // past the overlap window
        m->PlaySoundEffectWithDistance("step", c.at, 15, 5);
        const auto plays = Plays();
        ASSERT_EQ(plays.size(), c.plays ? 1u : 0u) << c.at.x << "," << c.at.z;
        if (c.plays) {
            EXPECT_NEAR(plays[0].volume, c.volume, 1e-4f) << c.at.x << "," << c.at.z;
        }
    }
}

TEST_F(SoundManagerTest, SpawnSoundsKeepTheirGapAndAmbientIsNotRestarted) {
    SoundManager* m = Make({"spawn", "wind", "rain"});
    // Calls come at about 0, 0.3 and 0.6 s. The second is refused and the third plays, so the gap
    // runs from the last sound played and a refused call does not restart it.
    const float steps[] = {0.0f, 0.3f, 0.3f};
    int played[3];
    for (int i = 0; i < 3; ++i) {
        if (steps[i] > 0) StepSeconds(steps[i]);
        const auto before = Plays().size();
        m->PlaySpawnSoundEffect("spawn");
        played[i] = static_cast<int>(Plays().size() - before);
    }
    EXPECT_EQ(played[0], 1);
    EXPECT_EQ(played[1], 0);
    EXPECT_EQ(played[2], 1);

    AudioRecorder::Clear();
    m->PlayAmbientSound("wind");
    Step(2, 0.25f);
    // The same clip again leaves the running one alone: two frames of 0.25 s have passed and the
    // position still reads 0.5. A different clip starts from 0.
    m->PlayAmbientSound("wind");
    EXPECT_EQ(Plays().size(), 1u);
    EXPECT_NEAR(m->AmbientAudioSource()->time(), 0.5f, 1e-4f);
    m->PlayAmbientSound("rain");
    EXPECT_EQ(Plays().size(), 2u);
    EXPECT_EQ(m->AmbientAudioSource()->time(), 0.0f);
    // Stopping also lets go of the clip.
    m->StopAmbientSound();
    EXPECT_FALSE(m->AmbientAudioSource()->isPlaying());
    EXPECT_EQ(m->AmbientAudioSource()->clip(), nullptr);
}

TEST_F(SoundManagerTest, RecordsAreTrimmedOnlyAboveFifty) {
    // One count on each side of the limit: 50 records stay however old they are, 51 are all old
    // enough to go at the last check.
    for (int count : {50, 51}) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back("n" + std::to_string(i));
        SoundManager* m = Make(names);
        // Played at 4.5 s, checked at 5 (too recent), 10 (5.5 s old) and 15 s (10.5 s old).
        StepSeconds(4.5f);
        // There are far more names than sources, yet each name keeps its record even after its
        // sound is cut off.
        for (const auto& n : names) m->PlaySoundEffect(n);
        // Now at 14.5 s, past the second check: plays 5.5 s old were not trimmed.
        StepSeconds(10.0f);
        EXPECT_EQ(m->SoundPlayRecordCount(), static_cast<std::size_t>(count));
        StepSeconds(1.0f);
        EXPECT_EQ(m->SoundPlayRecordCount(), count > 50 ? 0u : 50u) << count;
        world().DestroyImmediate(m->gameObject());
    }
}

TEST_F(SoundManagerTest, TheSavedSwitchSetsTheStartingVolume) {
    // Has to be saved before Make, because the starting volume is taken from it during start-up.
    Brask::ESDataSave::Inst().Save("sound", false);
    SoundManager* m = Make({"a"});
    EXPECT_EQ(m->SoundSourcePool()[4]->volume(), 0.0f);
    EXPECT_EQ(m->AmbientAudioSource()->volume(), 0.0f);
    // A volume above 1 is clamped to 1.
    m->SetSoundEffectVolume(2.0f);
    EXPECT_EQ(m->AmbientAudioSource()->volume(), 1.0f);
}

TEST_F(SoundManagerTest, DestroyingTheManagerTakesItsSources) {
    SoundManager* m = Make({"a"});
    // These handles can still be asked about their objects after those are destroyed.
    Host::Ref<Host::GameObject> source = m->SoundSourcePool()[9]->gameObject();
    Host::Ref<Host::GameObject> ambient = m->AmbientAudioSource()->gameObject();
    // Only the component is passed, not its object, so the sources have to be removed by the
    // manager itself. Destroy takes effect with the next frame, hence the Step.
    world().Destroy(m);
    Step();
    EXPECT_FALSE(Host::IsAlive(source));
    EXPECT_FALSE(Host::IsAlive(ambient));
}

}  // namespace
