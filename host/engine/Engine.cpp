#include "host/engine/Engine.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/loop/LoadHooks.h"
#include "host/render/Screen.h"
#include "host/routine/MainThreadQueue.h"
#include "host/routine/RoutineScheduler.h"
#include "host/scene/SceneManager.h"
#include "host/storage/Folders.h"

namespace Host {

namespace {
Engine* g_engine = nullptr;
constexpr const char* kPreferencesFile = "prefs.json";
}  // namespace

Engine* Engine::Current() {
    return g_engine;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (g_engine) throw std::logic_error("a host is already running");
    g_engine = this;
    context_.Activate();
    Threads::SetMainThread();

    Folders::SetPersistent(options_.persistentFolder);
    Folders::SetTemporaryCache(options_.cacheFolder);
    Folders::SetPackaged(options_.packagedFolder);
    std::error_code ec;
    std::filesystem::create_directories(Folders::Persistent(), ec);
    if (ec) Log::Warning("Cannot create the persistent folder " + Folders::Persistent() + ": " + ec.message());
    std::filesystem::create_directories(Folders::TemporaryCache(), ec);

    app_.playing = options_.playing;
    Screen::Reset();
    Time::SetCurrent(&time_);
    Application::SetCurrent(&app_);
    prefs_ = std::make_unique<PreferenceStore>(Folders::Persistent() + "/" + kPreferencesFile);
    PreferenceStore::SetCurrent(prefs_.get());
    pool_ = std::make_unique<ThreadPool>(options_.threadPoolWorkers);
    context_.SetPool(pool_.get());
    world_ = std::make_unique<World>();
    World::SetCurrent(world_.get());
    context_.SetWorld(world_.get());
    mainThreadQueue_ = std::make_unique<MainThreadQueue>(loop_);
    routines_ = std::make_unique<RoutineScheduler>(context_);
    context_.SetRoutines(routines_.get());

    // Declared start-up steps: some before any scene exists, some once the first scene is built.
    LoadHooks::Run(LoadHookPhase::BeforeFirstScene);
    auto fired = std::make_shared<bool>(false);
    SceneManager::SceneLoaded().Add(this, [fired](Scene*, LoadSceneMode) {
        if (*fired) return;
        *fired = true;
        LoadHooks::Run(LoadHookPhase::AfterFirstScene);
    });
}

Engine::~Engine() {
    Shutdown();
    context_.SetRoutines(nullptr);
    routines_.reset();
    mainThreadQueue_.reset();
    world_.reset();
    context_.SetWorld(nullptr);
    World::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(nullptr);
    Application::SetCurrent(nullptr);
    Time::SetCurrent(nullptr);
    Folders::SetPersistent({});
    Folders::SetTemporaryCache({});
    Folders::SetPackaged({});
    g_engine = nullptr;
}

float Engine::StepDelta() const {
    if (options_.stepDelta > 0.0f) return options_.stepDelta;
    return time_.targetFrameRate > 0 ? 1.0f / static_cast<float>(time_.targetFrameRate) : 1.0f / 60.0f;
}

void Engine::RunFrame(float unscaledDelta) {
    if (shutDown_) return;
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    Time::State& t = time_;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    t.realtime += unscaledDelta;
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
    World& w = *world_;
    w.SetClock(t.time);

    loop_.RunHooks(LoopPhase::FrameStart);
    w.RunPendingStarts();

    // Physics steps owed by the scaled time that has passed, at most what one long frame holds.
    const double step = t.fixedDeltaTime;
    for (int i = 0; i < 1000 && t.fixedTime + step <= t.time + 1e-7; ++i) {
        t.fixedTime += step;
        t.inFixedStep = true;
        w.RunPendingStarts();
        w.RunFixedUpdate();
        loop_.RunHooks(LoopPhase::FixedStep);
        t.inFixedStep = false;
    }

    w.RunPendingStarts();
    w.RunUpdate();
    loop_.RunHooks(LoopPhase::Update);
    w.RunLateUpdate();
    loop_.RunHooks(LoopPhase::LateUpdate);
    loop_.RunHooks(LoopPhase::EndOfFrame);
    w.ProcessDestroys(t.time);
    loop_.RunHooks(LoopPhase::FrameEnd);
}

void Engine::Step(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame(StepDelta());
}

void Engine::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) RunFrame(delta);
}

void Engine::StepSeconds(float seconds) {
    const double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end && !shutDown_) RunFrame(StepDelta());
}

int Engine::Run(int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; (maxFrames < 0 || frame < maxFrames) && !app_.quitRequested; ++frame) {
        if (options_.headless) {
            RunFrame(StepDelta());
            continue;
        }
        const auto now = Clock::now();
        RunFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (time_.targetFrameRate > 0) {
            const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(1.0 / time_.targetFrameRate));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    const int code = app_.exitCode;
    Shutdown();
    return code;
}

void Engine::SetPaused(bool paused) {
    if (app_.paused == paused) return;
    app_.paused = paused;
    world_->BroadcastPause(paused);
    app_.pauseChanged.Raise(paused);
}

void Engine::SetFocused(bool focused) {
    if (app_.focused == focused) return;
    app_.focused = focused;
    world_->BroadcastFocus(focused);
    app_.focusChanged.Raise(focused);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    context_.MarkShutDown();
    world_->BroadcastQuit();
    try {
        app_.quitting.Raise();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    world_->DestroyAll();
    // What other threads handed back still runs; then routines end and awaited waits cancel.
    mainThreadQueue_->Drain();
    routines_->Shutdown();
    mainThreadQueue_->Shutdown();
    loop_.Clear();
    prefs_->Save();
    pool_->Shutdown();
    context_.SetPool(nullptr);
    SceneManager::SceneLoaded().Clear();
    Log::ResetListeners();
}

}  // namespace Host
