// The sound output's costs with 32 voices: the audio thread's 10 ms block (480 frames at 48 kHz)
// from decoded clips at assorted pitches, placed and panned, and with one of them a streamed music
// loop decoded as it plays; and the main thread's share of a frame with 32 playing sources (their
// ticks and the snapshot handed to the mixer: nothing is decoded there). Reports ns per block or
// per frame and heap allocations per iteration ("allocs").
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "bench/BenchHost.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/ClipLoader.h"
#include "host/audio/Mixer.h"
#include "host/audio/VorbisReader.h"
#include "host/object/GameObject.h"

namespace {

constexpr int kVoices = 32;
constexpr int kBlock = 480;

std::shared_ptr<const Host::ClipData> Tone(float hz, float seconds, int rate) {
    auto c = std::make_shared<Host::ClipData>();
    c->channels = 1;
    c->frequency = rate;
    c->frames = static_cast<long long>(seconds * rate);
    for (long long i = 0; i < c->frames; ++i) c->samples.push_back(0.3f * std::sin(6.2831853f * hz * i / rate));
    return c;
}

Host::VoiceState Voice(int i, std::shared_ptr<const Host::ClipData> clip) {
    Host::VoiceState v;
    v.id = static_cast<std::uint64_t>(i + 1);
    v.clip = std::move(clip);
    v.loop = true;
    v.volume = 0.5f + 0.01f * i;
    v.pitch = 0.75f + 0.05f * (i % 10);
    v.spatialBlend = (i % 2) ? 1.0f : 0.0f;
    v.position = {static_cast<float>(i % 7) - 3, 0, static_cast<float>(i % 5)};
    v.minDistance = 1;
    v.maxDistance = 40;
    return v;
}

// The audio thread's block: 32 decoded voices (22.05 kHz clips, as the game's are).
void BM_MixBlock32Voices(benchmark::State& state) {
    Host::Mixer mixer(48000);
    const auto clip = Tone(440, 2.0f, 22050);
    Host::MixSnapshot& s = mixer.Back();
    for (int i = 0; i < kVoices; ++i) s.voices.push_back(Voice(i, clip));
    mixer.Publish();
    std::vector<float> out(kBlock * 2);
    Measure(state, [&](int) {
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    });
    state.counters["heard"] = mixer.heard();
}

// The same with one voice the game's music loop, streamed.
void BM_MixBlock31VoicesAndMusic(benchmark::State& state) {
    Host::Mixer mixer(48000);
    const auto clip = Tone(440, 2.0f, 22050);
    const auto music = Host::ClipLoader::FromFile(std::string(BRASK_CONTENT) + "/Resources/Audio/Music_Game.ogg", true);
    if (!music.clip) {
        state.SkipWithError(music.error.c_str());
        return;
    }
    Host::MixSnapshot& s = mixer.Back();
    for (int i = 0; i < kVoices - 1; ++i) s.voices.push_back(Voice(i, clip));
    Host::VoiceState m = Voice(kVoices - 1, nullptr);
    m.stream = Host::VorbisReader::OpenStream(music.clip);
    s.voices.push_back(m);
    mixer.Publish();
    std::vector<float> out(kBlock * 2);
    Measure(state, [&](int) {
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    });
}

// The host with 32 playing sources in an otherwise empty scene, made once.
Host::Engine& HostWith32Sources() {
    Host::Engine& engine = Bench::TheHost("brask-audio-bench");
    static const bool made = [] {
        const auto clip = Host::AudioClip::Create("Tone", Tone(440, 2.0f, 22050));
        Host::GameObject::Create("Listener")->AddComponent<Host::AudioListener>();
        for (int i = 0; i < kVoices; ++i) {
            auto* source = Host::GameObject::Create("Source")->AddComponent<Host::AudioSource>();
            source->SetClip(clip);
            source->SetLoop(true);
            source->SetSpatialBlend(i % 2 ? 1.0f : 0.0f);
            source->Play();
        }
        return true;
    }();
    (void)made;
    return engine;
}

// The main thread's frame: the sources' ticks and the snapshot published at the frame's end.
void BM_MainThreadFrame32Sources(benchmark::State& state) {
    Host::Engine& engine = HostWith32Sources();
    Measure(state, [&](int) { engine.Step(1); });
}

// The snapshot alone.
void BM_PublishSnapshot32Sources(benchmark::State& state) {
    HostWith32Sources();
    Measure(state, [&](int) { Host::AudioSystem::Publish(); });
}

}  // namespace

BENCHMARK(BM_MixBlock32Voices);
BENCHMARK(BM_MixBlock31VoicesAndMusic);
BENCHMARK(BM_MainThreadFrame32Sources);
BENCHMARK(BM_PublishSnapshot32Sources);
BENCHMARK_MAIN();
