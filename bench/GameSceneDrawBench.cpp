// The packaged game scene's frame drawn offscreen by the GPU renderer with 50 and with 200 awake
// enemies crowding the hero (the wave of GameSceneWave.h), at 1280 x 720 on Mesa's software
// driver, the camera moved back each frame until the whole crowd is in its view. One iteration is one
// frame of 1/60 s: the host's step, then the draw's submission into the offscreen framebuffer. "medianMs" is the median
// of the whole frame (step and draw), "drawMedianMs" of the draw's submission alone (culling, sorting, batching, the
// buffers and the calls, and whatever the driver does before they return: the software driver renders the shadow map
// there, before the pass that samples it), "drawCpuMedianMs" the calling thread's CPU time in it (the driver's own
// threads left out); the rest of the rasterising waits for the read-back outside the timing. "drawCalls" and
// "triangles" are those of the last frame, "inView" the enemies whose centre the camera shows. Instanced meshes keep
// the meshes' draw calls the same for any number of one kind.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameSceneWave.h"
#include "host/gpu/GpuRenderer.h"
#include "host/gpu/OffscreenContext.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesMeasured = 300;

// The main camera moved back along the scene's slant (50 degrees down) until every enemy is in
// its view: some of them go for the statue, away from the hero the game camera follows.
void FrameTheCrowd(Host::World& world) {
    Host::Camera* camera = Host::Camera::main();
    const std::vector<EnemyBehaviour*> enemies = world.FindObjectsOfType<EnemyBehaviour>();
    if (!camera || enemies.empty()) return;
    Host::Vector3 lo = enemies[0]->transform()->position(), hi = lo;
    for (EnemyBehaviour* e : enemies) {
        lo = Host::Vector3::Min(lo, e->transform()->position());
        hi = Host::Vector3::Max(hi, e->transform()->position());
    }
    const Host::Vector3 centre = (lo + hi) * 0.5f;
    const float across = std::max(hi.x - lo.x, hi.z - lo.z) + 6.0f;
    const float distance = across / std::tan(camera->fieldOfView() * 0.5f * 3.14159265f / 180.0f);
    const float pitch = 50.0f * 3.14159265f / 180.0f;
    camera->transform()->SetPosition(centre + Host::Vector3{0, std::sin(pitch), -std::cos(pitch)} * distance);
    camera->transform()->SetRotation(Host::Quaternion::Euler(50, 0, 0));
}

// The calling thread's CPU time, in milliseconds.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_GameSceneDraw(benchmark::State& state) {
    // The software driver keeps no shader cache on disk.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    WaveField field;
    if (!StartWave(state, static_cast<int>(state.range(0)), field)) return;
    Host::Screen::SetResolution(kWidth, kHeight, false);
    std::string error;
    std::unique_ptr<Host::OffscreenContext> context = Host::OffscreenContext::Create(kWidth, kHeight, error);
    if (!context) {
        state.SkipWithError(("no offscreen context: " + error).c_str());
        return;
    }
    auto renderer = std::make_unique<Host::GpuRenderer>();
    if (!renderer->Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A window reads nothing back: the screen buffer's copy is left out, as there.
    renderer->SetFillScreenBuffer(false);
    Host::Engine& engine = *field.engine;
    engine.Step(2, kFrame);
    renderer->Draw(engine.world(), kWidth, kHeight, context->framebuffer());  // the meshes and shaders up
    renderer->ReadPixels();

    std::vector<double> frames, draws, drawCpu;
    frames.reserve(static_cast<std::size_t>(state.max_iterations) + 1);
    draws.reserve(static_cast<std::size_t>(state.max_iterations) + 1);
    drawCpu.reserve(static_cast<std::size_t>(state.max_iterations) + 1);
    Measure(state, [&](int iteration) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1, kFrame);
        FrameTheCrowd(engine.world());
        const auto drawStart = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        renderer->Draw(engine.world(), kWidth, kHeight, context->framebuffer());
        drawCpu.push_back(ThreadCpuMs() - cpuStart);
        const auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        draws.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
        // The driver finishes the frame here, outside the timing, so that frames do not queue up
        // (its one buffer counts among the allocations).
        if (iteration > 0) state.PauseTiming();
        renderer->ReadPixels();
        if (iteration > 0) state.ResumeTiming();
    });
    state.counters["medianMs"] = Median(frames);
    state.counters["drawMedianMs"] = Median(draws);
    state.counters["drawCpuMedianMs"] = Median(drawCpu);
    state.counters["drawCalls"] = renderer->drawCalls();
    state.counters["triangles"] = static_cast<double>(renderer->triangles());
    int inView = 0;
    if (const Host::Camera* camera = Host::Camera::main())
        for (EnemyBehaviour* enemy : engine.world().FindObjectsOfType<EnemyBehaviour>()) {
            const Host::Vector3 v =
                camera->WorldToViewportPoint(enemy->transform()->position() + Host::Vector3{0, 1, 0});
            inView += v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        }
    state.counters["inView"] = inView;
    state.counters["alive"] = field.wave->AliveMonsterCount();
    renderer.reset();
    context.reset();
    field.engine.reset();
    Host::SceneManager::ClearBuildList();
}
BENCHMARK(BM_GameSceneDraw)->Arg(50)->Arg(200)->Iterations(kFramesMeasured)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
