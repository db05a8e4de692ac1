#include "host/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "host/assets/BundleCache.h"
#include "host/audio/AudioSystem.h"
#include "host/base/Log.h"
#include "host/base/Threads.h"
#include "host/device/AdvertisingIdentifier.h"
#include "host/loop/LoadHooks.h"
#include "host/render/Screen.h"
#include "host/routine/MainThreadQueue.h"
#include "host/routine/RoutineScheduler.h"
#include "host/scene/SceneManager.h"
#include "host/speaker/Speaker.h"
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
    if (options_.console) Log::SetConsoleEnabled(*options_.console);
    Threads::SetMainThread();

    Folders::SetPersistent(options_.persistentFolder);
    Folders::SetTemporaryCache(options_.cacheFolder);
    Folders::SetPackaged(options_.packagedFolder);
    if (const std::string why = Folders::Prepare(Folders::Persistent()); !why.empty())
        Log::Warning("Cannot use the persistent folder " + Folders::Persistent() + ": " + why);
    Folders::Prepare(Folders::TemporaryCache());
    // The bundle cache lives in the cache folder; its start-up drops versions unused for too long.
    Caching::Reset(Folders::TemporaryCache() + "/BundleCache");

    app_.playing = options_.playing;
    Screen::Reset();
    AdvertisingIdentifier::Reset();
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
    if (options_.sound) {
        speaker_ = std::make_unique<Speaker>();
        speaker_->Open(AudioSystem::CurrentMixer(), {options_.audioDriver});
    }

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

int Engine::FrameRate() const {
    return time_.targetFrameRate > 0 ? time_.targetFrameRate : Time::DefaultFrameRate;
}

float Engine::StepDelta() const {
    if (options_.stepDelta > 0.0f) return options_.stepDelta;
    return 1.0f / static_cast<float>(FrameRate());
}

void Engine::RunFrame(float unscaledDelta) {
    if (shutDown_) return;
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    if (presenter_) presenter_->BeforeFrame();
    Time::State& t = time_;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    t.realtime += unscaledDelta;
    Time::PublishRealtime();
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
    if (presenter_) presenter_->AfterFrame();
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

int Engine::Run(std::int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto due = Clock::now();  // when the next frame may begin on the real clock
    auto last = due;
    for (std::int64_t frame = 0; (maxFrames < 0 || frame < maxFrames) && !app_.quitRequested; ++frame) {
        if (options_.virtualClock) {
            RunFrame(StepDelta());
            continue;
        }
        std::this_thread::sleep_until(due);
        const auto now = Clock::now();
        RunFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        // One frame length after the last one was due; a frame that ran late owes at most that one
        // frame, so the loop does not race to make up for a stall.
        const auto length =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / FrameRate()));
        due = std::max(due + length, now);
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
    presenter_ = nullptr;
    // The components' quit handlers still reach the run's state (a last analytics event); from
    // the quitting event on, which drops that state, nothing makes new state.
    world_->BroadcastQuit();
    if (speaker_) speaker_->Close();
    context_.MarkShutDown();
    try {
        app_.quitting.Raise();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    world_->DestroyAll();
    // What other threads handed back still runs; then routines end and awaited waits cancel.
    mainThreadQueue_->Drain();
    routines_->Shutdown();
    // The pool finishes its work while what awaits it can still be handed back to this thread;
    // what resumes then finds no pool (its work runs inline) and no loop waits (they cancel).
    pool_->Shutdown();
    context_.SetPool(nullptr);
    mainThreadQueue_->Shutdown();
    loop_.Clear();
    prefs_->Save();
    SceneManager::SceneLoaded().Clear();
    Log::ResetListeners();
}

}  // namespace Host
