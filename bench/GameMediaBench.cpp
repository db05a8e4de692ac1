// The game's sound hot path: a play of a name that has played before, through the overlap limit
// (its record trimmed, a free source found, the repeat's pitch and volume), with the clock moved on
// between plays so that every one is played. The headless host's recorder of plays is switched
// off, so that only the game's work and the source's are measured. Runs on a host of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "game/Script/Game/Manager/SoundManager.h"
#include "host/audio/AudioRecorder.h"
#include "host/base/Log.h"
#include "host/loop/Time.h"
#include "host/object/World.h"

namespace {

void BM_PlaySoundEffectOfANamePlayedBefore(benchmark::State& state) {
    Host::Log::SetConsoleEnabled(false);
    Host::Engine& engine = Bench::TheHost("brask-mediabench");
    Host::GameObject* g = engine.world().CreateGameObject("Sound");
    g->SetActive(false);
    auto* sound = g->AddComponent<SoundManager>();
    for (const char* name : {"ui_tap", "athena_hit", "spear_throw", "Footsteps_01"})
        sound->soundEffects.push_back(Host::AudioClip::Create(name, 0.5f));
    g->SetActive(true);
    engine.Step(1);
    Host::AudioRecorder::SetRecording(false);
    Host::Time::State* clock = Host::Time::Current();
    Measure(state, [&](int) {
        clock->time += 0.04;  // three plays inside the window, the oldest leaving it
        sound->PlaySoundEffect("Footsteps_01");
    });
    Host::AudioRecorder::SetRecording(true);
    engine.world().DestroyImmediate(g);
}
BENCHMARK(BM_PlaySoundEffectOfANamePlayedBefore);

}  // namespace
BENCHMARK_MAIN();
