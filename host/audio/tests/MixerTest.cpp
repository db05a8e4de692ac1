#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/Mixer.h"
#include "host/audio/SampleRing.h"
#include "host/testing/HostFixture.h"

namespace {

using namespace Host;

constexpr int kRate = 48000;
constexpr float kPi = 3.14159265f;

std::shared_ptr<const ClipData> Sine(float hz, float seconds, int rate = kRate) {
    auto c = std::make_shared<ClipData>();
    c->channels = 1;
    c->frequency = rate;
    c->frames = static_cast<long long>(seconds * rate);
    c->samples.resize(static_cast<std::size_t>(c->frames));
    for (long long i = 0; i < c->frames; ++i)
        c->samples[static_cast<std::size_t>(i)] = std::sin(2 * kPi * hz * i / rate);
    return c;
}
std::shared_ptr<const ClipData> Constant(float value, float seconds) {
    auto c = std::make_shared<ClipData>();
    c->channels = 1;
    c->frequency = kRate;
    c->frames = static_cast<long long>(seconds * kRate);
    c->samples.assign(static_cast<std::size_t>(c->frames), value);
    return c;
}

struct Block {
    std::vector<float> s;  // interleaved stereo
    float Peak(int ch) const {
        float p = 0;
        for (std::size_t i = static_cast<std::size_t>(ch); i < s.size(); i += 2) p = std::max(p, std::abs(s[i]));
        return p;
    }
    // Frames up to the last one that is not silent.
    int Sounding() const {
        for (int i = static_cast<int>(s.size() / 2) - 1; i >= 0; --i)
            if (std::abs(s[i * 2]) > 1e-6f || std::abs(s[i * 2 + 1]) > 1e-6f) return i + 1;
        return 0;
    }
};

// The mixer with one snapshot published and rendered in the device's 10 ms blocks.
struct Rig {
    Mixer mixer{kRate};
    void Set(std::vector<VoiceState> voices, ListenerState listener = {}) {
        MixSnapshot& s = mixer.Back();
        s.voices = std::move(voices);
        s.listener = listener;
        mixer.Publish();
    }
    Block Render(int frames) {
        Block b;
        b.s.resize(static_cast<std::size_t>(frames) * 2);
        for (int at = 0; at < frames; at += 480) mixer.Render(b.s.data() + at * 2, std::min(480, frames - at));
        return b;
    }
};

VoiceState Voice(std::uint64_t id, std::shared_ptr<const ClipData> clip, float volume = 1.0f) {
    VoiceState v;
    v.id = id;
    v.clip = std::move(clip);
    v.volume = volume;
    return v;
}

TEST(MixerTest, VolumeScalesTheAmplitudeAndPitchTheLength) {
    const auto sine = Sine(440, 0.5f);
    struct Case {
        float volume, pitch;
        float peak;  // on each side
        int frames;  // until it ends
    } cases[] = {
        {1.0f, 1.0f, 1.0f, 24000}, {0.5f, 1.0f, 0.5f, 24000}, {1.0f, 2.0f, 1.0f, 12000}, {1.0f, 0.5f, 1.0f, 48000}};
    for (const Case& c : cases) {
        Rig rig;
        VoiceState v = Voice(1, sine, c.volume);
        v.pitch = c.pitch;
        rig.Set({v});
        const Block b = rig.Render(60000);
        EXPECT_NEAR(b.Peak(0), c.peak, 0.01f) << c.volume << " " << c.pitch;
        EXPECT_NEAR(b.Peak(1), c.peak, 0.01f);
        EXPECT_NEAR(b.Sounding(), c.frames, 2) << c.volume << " " << c.pitch;
        EXPECT_TRUE(rig.mixer.Finished(1));
    }
}

TEST(MixerTest, PlacedVoicesPanToTheListenersSideAndFadeWithDistance) {
    const auto tone = Constant(1.0f, 1.0f);
    struct Case {
        AudioRolloffMode mode;
        Vector3 at;
        float left, right;  // levels
    } cases[] = {
        {AudioRolloffMode::Linear, {0.5f, 0, 0}, 0.0f, 1.0f},      // inside min distance, hard right
        {AudioRolloffMode::Linear, {-0.5f, 0, 0}, 1.0f, 0.0f},     // hard left
        {AudioRolloffMode::Linear, {0, 0, 5.5f}, 0.5f, 0.5f},      // ahead, half way from min 1 to max 10
        {AudioRolloffMode::Logarithmic, {0, 0, 4}, 0.25f, 0.25f},  // min / distance
        {AudioRolloffMode::Linear, {0, 0, 10.5f}, 0.0f, 0.0f},     // beyond max: silent
        {AudioRolloffMode::Logarithmic, {0, 0, 11}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        VoiceState v = Voice(1, tone);
        v.spatialBlend = 1.0f;
        v.rolloff = c.mode;
        v.minDistance = 1;
        v.maxDistance = 10;
        v.position = c.at + Vector3(3, 0, 0);  // the listener stands at x = 3
        ListenerState l;
        l.position = {3, 0, 0};
        rig.Set({v}, l);
        const Block b = rig.Render(480);
        EXPECT_NEAR(b.Peak(0), c.left, 1e-3f) << c.at.x << " " << c.at.z;
        EXPECT_NEAR(b.Peak(1), c.right, 1e-3f) << c.at.x << " " << c.at.z;
    }

    // Part 2D, part 3D: a source to the right is louder on the right, and still heard on the left.
    Rig rig;
    VoiceState v = Voice(1, tone);
    v.spatialBlend = 0.5f;
    v.position = {2, 0, 0};
    rig.Set({v});
    const Block b = rig.Render(480);
    EXPECT_GT(b.Peak(1), b.Peak(0) + 0.1f);
    EXPECT_GT(b.Peak(0), 0.1f);
}

TEST(MixerTest, APausedVoiceResumesWhereItStopped) {
    // A ramp: the sample value tells the place in the clip.
    auto ramp = std::make_shared<ClipData>();
    ramp->channels = 1;
    ramp->frequency = kRate;
    ramp->frames = kRate;
    for (int i = 0; i < kRate; ++i) ramp->samples.push_back(static_cast<float>(i) / kRate);
    Rig rig;
    VoiceState v = Voice(7, ramp);
    rig.Set({v});
    rig.Render(4800);
    EXPECT_NEAR(rig.mixer.Position(7), 0.1, 1e-6);
    v.paused = true;
    rig.Set({v});
    EXPECT_EQ(rig.Render(9600).Sounding(), 0);
    EXPECT_NEAR(rig.mixer.Position(7), 0.1, 1e-6);
    v.paused = false;
    rig.Set({v});
    const Block b = rig.Render(480);
    EXPECT_NEAR(b.s[0], 0.1f, 1e-4f);
    EXPECT_NEAR(rig.mixer.Position(7), 0.11, 1e-6);

    // A seek moves it; the listener's pause and the app's suspension hold it as well.
    v.time = 0.5;
    v.seek = 1;
    rig.Set({v});
    EXPECT_NEAR(rig.Render(480).s[0], 0.5f, 1e-4f);
    for (int which = 0; which < 2; ++which) {
        ListenerState l;
        (which ? l.suspended : l.paused) = true;
        rig.Set({v}, l);
        EXPECT_EQ(rig.Render(4800).Sounding(), 0);
        EXPECT_NEAR(rig.mixer.Position(7), 0.51, 1e-6);
    }
    rig.Set({v});
    EXPECT_NEAR(rig.Render(480).s[0], 0.51f, 1e-4f);
    // Moved to its very end it has ended; looping, it goes on from the start.
    v.time = 1.0;
    v.seek = 2;
    rig.Set({v});
    EXPECT_EQ(rig.Render(480).Sounding(), 0);
    EXPECT_TRUE(rig.mixer.Finished(7));
    v.loop = true;
    v.seek = 3;
    rig.Set({v});
    EXPECT_NEAR(rig.Render(480).s[2], 1.0f / kRate, 1e-6f);
}

TEST(MixerTest, ALoopedClipCrossesItsEndWithoutAGap) {
    // 100 Hz over 0.25 s: whole periods, so a seamless loop is one smooth sine.
    const auto sine = Sine(100, 0.25f);
    Rig rig;
    VoiceState v = Voice(1, sine);
    v.loop = true;
    rig.Set({v});
    const Block b = rig.Render(kRate);  // four times round
    float worst = 0;
    for (int i = 1; i < kRate; ++i) worst = std::max(worst, std::abs(b.s[i * 2] - b.s[(i - 1) * 2]));
    const float slope = 2 * kPi * 100 / kRate;  // the largest step of a clean sine
    EXPECT_LT(worst, slope * 1.01f);
    EXPECT_EQ(b.Sounding(), kRate);
    EXPECT_FALSE(rig.mixer.Finished(1));
    EXPECT_NEAR(b.s[12000 * 2], b.s[0], 1e-4f);
}

TEST(MixerTest, FortyVoicesKeepTheLoudestThirtyTwo) {
    const auto dc = Constant(1.0f / 64, 1.0f);
    std::vector<VoiceState> voices;
    std::vector<float> volumes;
    for (int i = 0; i < 40; ++i) {
        // Spread so that every subset has its own sum, listed out of order.
        const float volume = 0.2f + 0.02f * static_cast<float>((i * 17) % 40);
        volumes.push_back(volume);
        voices.push_back(Voice(100 + static_cast<std::uint64_t>(i), dc, volume));
    }
    Rig rig;
    rig.Set(voices);
    const Block b = rig.Render(480);
    std::sort(volumes.rbegin(), volumes.rend());
    const float loudest = std::accumulate(volumes.begin(), volumes.begin() + 32, 0.0f) / 64;
    EXPECT_NEAR(b.s[100], loudest, 1e-4f);
    EXPECT_EQ(rig.mixer.heard(), 32);
    EXPECT_EQ(rig.mixer.silenced(), 8);
    // The silenced ones still move on: one of them louder than the rest comes in where it is now.
    voices[0].volume = 2.0f;
    rig.Set(voices);
    rig.Render(480);
    EXPECT_NEAR(rig.mixer.Position(100), 0.02, 1e-6);
}

TEST(MixerTest, AStreamedVoicePlaysWhatItsRingIsFed) {
    auto ring = std::make_shared<SampleRing>(1, kRate / 2, 4096);  // at half the output rate
    std::vector<float> in(1000);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.25f;
    ASSERT_EQ(ring->Write(in.data(), in.size()), in.size());
    Rig rig;
    VoiceState v;
    v.id = 3;
    v.stream = std::make_shared<RingStream>(ring);
    rig.Set({v});
    Block b = rig.Render(1600);  // 800 of its frames
    EXPECT_NEAR(b.s[2 * 10], 0.25f, 1e-5f);
    EXPECT_NEAR(b.s[2 * 1590 + 1], 0.25f, 1e-5f);
    // Running dry plays silence without ending; finishing the feed ends it.
    b = rig.Render(1600);
    EXPECT_NEAR(b.s[2 * 100], 0.25f, 1e-5f);
    EXPECT_EQ(b.s[2 * 1500], 0.0f);
    EXPECT_FALSE(rig.mixer.Finished(3));
    ring->Finish();
    rig.Render(480);
    EXPECT_TRUE(rig.mixer.Finished(3));
}

// The same through the host: a source's play reaches the mixer at the end of the frame, and
// the global volume, the listener's pause and the app's pause reach it as well.
class MixerHostTest : public Testing::HostFixture {
protected:
    EngineOptions Options() const override {
        EngineOptions o = HostFixture::Options();
        o.stepDelta = 0.25f;
        return o;
    }
};

TEST_F(MixerHostTest, WhatTheSourcesPlayIsWhatTheMixerRenders) {
    auto mixer = AudioSystem::CurrentMixer();
    ASSERT_NE(mixer, nullptr);
    auto* source = Create("Fx")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("Tone", Constant(0.5f, 20.0f)));
    source->SetVolume(0.5f);
    Create("Camera")->AddComponent<AudioListener>();
    // The level once a change has settled (the mixer glides to a new gain over one block).
    std::vector<float> out(960);
    auto level = [&] {
        mixer->Render(out.data(), 480);
        mixer->Render(out.data(), 480);
        return out[958];
    };
    EXPECT_EQ(level(), 0.0f);
    source->Play();
    Step(1);
    EXPECT_NEAR(level(), 0.25f, 1e-5f);
    AudioListener::SetVolume(0.5f);
    Step(1);
    EXPECT_NEAR(level(), 0.125f, 1e-5f);
    AudioListener::SetPause(true);
    Step(10);
    EXPECT_EQ(level(), 0.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);  // its clock stood still
    AudioListener::SetPause(false);
    engine().SetPaused(true);  // the app goes to the background: at once, without a frame
    EXPECT_EQ(level(), 0.0f);
    Step(5);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    engine().SetPaused(false);
    Step(1);
    EXPECT_NEAR(level(), 0.125f, 1e-5f);
    source->SetMute(true);
    Step(1);
    EXPECT_EQ(level(), 0.0f);
    source->SetMute(false);
    source->Stop();
    source->PlayOneShot(AudioClip::Create("Click", Constant(0.5f, 1.0f)), 0.5f);
    Step(1);
    EXPECT_NEAR(level(), 0.0625f, 1e-5f);
}

// A sound track fed from elsewhere (a video's) plays through a source as a streamed voice, with
// the source's volume, until the source stops.
TEST_F(MixerHostTest, AFedStreamPlaysThroughItsSource) {
    auto mixer = AudioSystem::CurrentMixer();
    auto ring = std::make_shared<SampleRing>(2, kRate, 8192);
    std::vector<float> feed(2 * 4000);
    for (std::size_t i = 0; i < feed.size(); ++i) feed[i] = i % 2 ? -0.5f : 0.5f;  // left up, right down
    ring->Write(feed.data(), 4000);
    auto* source = Create("Video")->AddComponent<AudioSource>();
    source->SetVolume(0.5f);
    source->PlayStream(std::make_shared<RingStream>(ring));
    Step(1);
    EXPECT_TRUE(source->isPlaying());
    std::vector<float> out(960);
    mixer->Render(out.data(), 480);
    EXPECT_NEAR(out[200], 0.25f, 1e-5f);
    EXPECT_NEAR(out[201], -0.25f, 1e-5f);
    EXPECT_EQ(ring->Available(), 4000u - 481u);
    source->Stop();
    Step(1);
    mixer->Render(out.data(), 480);
    EXPECT_EQ(out[200], 0.0f);
    EXPECT_EQ(ring->Available(), 4000u - 481u);  // a stopped voice reads no more
}

}  // namespace
