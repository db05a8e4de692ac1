// The title clip (content/Videos/login_bg.mp4, 480x270 MPEG-4) decoded on demand on the main
// thread, as the video player does:
//   the next frame decoded and converted to RGBA at the clip's size (its picture texture)
//   a frame after a jump back to the start (the loop point: a seek and one decoded frame)
//   a decoded frame scaled to 1280x720 RGBA (the title's render texture)
//   one host frame of 1/25 s of a player drawing into its picture and a 1280x720 render texture,
//   as the title scene's background does: back to back, and paced as a game's frames are
// To reach: the paced host frame (the main thread's share: swapping in the frame decoded ahead)
// well under a millisecond.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BenchHost.h"
#include "host/object/GameObject.h"
#include "host/render/RenderTexture.h"
#include "host/storage/Folders.h"
#include "host/video/VideoDecoder.h"
#include "host/video/VideoPlayer.h"

namespace {

std::string TitleClip() {
    return Host::Folders::DefaultPackaged() + "/Videos/login_bg.mp4";
}

// Opens the title clip; false (the benchmark skipped) when it does not open.
bool OpenTitleClip(Host::VideoDecoder& decoder, benchmark::State& state) {
    if (decoder.Open(TitleClip()).empty()) return true;
    state.SkipWithError("the title clip does not open");
    return false;
}

void BM_NextFrameDecodedAndConverted(benchmark::State& state) {
    Host::VideoDecoder decoder;
    if (!OpenTitleClip(decoder, state)) return;
    std::vector<Host::Color32> pixels(static_cast<std::size_t>(decoder.width()) * decoder.height());
    const auto frames = static_cast<std::int64_t>(decoder.frameCount());
    std::int64_t next = 1;
    for (auto _ : state) {
        if (!decoder.Decode(next).empty()) state.SkipWithError("a frame does not decode");
        decoder.Convert(decoder.width(), decoder.height(), pixels);
        benchmark::DoNotOptimize(pixels.data());
        next = (next + 1) % frames;
    }
}
BENCHMARK(BM_NextFrameDecodedAndConverted);

void BM_FirstFrameAfterTheLoopPoint(benchmark::State& state) {
    Host::VideoDecoder decoder;
    if (!OpenTitleClip(decoder, state)) return;
    std::vector<Host::Color32> pixels(static_cast<std::size_t>(decoder.width()) * decoder.height());
    const auto last = static_cast<std::int64_t>(decoder.frameCount()) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        decoder.Decode(last);
        state.ResumeTiming();
        decoder.Decode(0);
        decoder.Convert(decoder.width(), decoder.height(), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FirstFrameAfterTheLoopPoint);

void BM_FrameScaledTo1280x720(benchmark::State& state) {
    Host::VideoDecoder decoder;
    if (!OpenTitleClip(decoder, state)) return;
    std::vector<Host::Color32> pixels(1280 * 720);
    for (auto _ : state) {
        decoder.Convert(1280, 720, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FrameScaledTo1280x720);

// Arg 0: frames back to back (the pass waits for the frame decoded ahead); arg 1: 15 ms between
// frames, as a 60 fps game leaves them, so that the pool has made the frame when it is wanted.
void BM_HostFrameOfTheTitleBackground(benchmark::State& state) {
    Host::Engine& host = Bench::TheHost("video-bench");
    Host::GameObject* object = host.world().CreateGameObject("Background");
    auto target = std::make_shared<Host::RenderTexture>(1280, 720, 0, "Target");
    target->Create();
    auto* player = object->AddComponent<Host::VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetUrl("file://" + TitleClip());
    player->SetRenderMode(Host::VideoRenderMode::RenderTexture);
    player->SetTargetTexture(target.get());
    player->SetIsLooping(true);
    player->Play();
    host.Step(1, 1.0f / 25);
    if (!player->isPlaying()) state.SkipWithError("the title clip does not play");
    const bool paced = state.range(0) != 0;
    for (auto _ : state) {
        if (paced) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            state.ResumeTiming();
        }
        host.Step(1, 1.0f / 25);
    }
    state.counters["frames shown"] = static_cast<double>(target->updateCount());
    host.world().DestroyImmediate(object);
}
BENCHMARK(BM_HostFrameOfTheTitleBackground)->Arg(0)->ArgName("paced");
// Paced frames spend their time asleep: a fixed count keeps the run short.
BENCHMARK(BM_HostFrameOfTheTitleBackground)->Arg(1)->ArgName("paced")->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
