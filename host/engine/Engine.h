// Host::Engine: one running host, and the place where the host's pieces are put together. Owns the
// world of scene objects, the clocks, the player loop, the preference store, the thread pool and
// the routine scheduler, and fills the EngineContext through which the pieces below it reach their
// per-engine state; runs frames for the app (Run) or for tests (Step), shown by a presenter where
// one is set. One at a time per process.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/base/ThreadPool.h"
#include "host/loop/Application.h"
#include "host/loop/EngineContext.h"
#include "host/loop/PlayerLoop.h"
#include "host/loop/Time.h"
#include "host/object/World.h"
#include "host/storage/Preferences.h"

namespace Host {

class MainThreadQueue;
class RoutineScheduler;
class Speaker;

// What shows the frames an engine runs (a window, an offscreen picture): told before each frame,
// so that what the platform reports (input, a new size, focus, a close) reaches that frame, and
// after it, to draw the frame. Main thread.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void BeforeFrame() = 0;
    virtual void AfterFrame() = 0;
};

struct EngineOptions {
    // Empty: the defaults of Host::Folders.
    std::string persistentFolder;
    std::string cacheFolder;
    std::string packagedFolder;
    // Virtual clock: every frame lasts StepDelta() and Run never waits (tests, measurements). Off:
    // Run paces frames on the real clock to the target frame rate, sleeping between them.
    bool virtualClock = true;
    // Frame length on the virtual clock; 0 means 1 / target frame rate (1/60 s when unset).
    float stepDelta = 0.0f;
    // False for tool mode: Application::IsPlaying() answers false.
    bool playing = true;
    int threadPoolWorkers = 0;
    // Sound through the audio device (off: the mixer is only rendered by whoever asks, as in tests);
    // `audioDriver` names the device's driver ("dummy", "disk"), empty for the system's choice.
    bool sound = false;
    std::string audioDriver;
    // The engine log on the console for this run, from its first line; unset: as the process has it.
    std::optional<bool> console;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running host, or null.
    static Engine* Current();

    World& world() { return *world_; }
    PlayerLoop& loop() { return loop_; }
    ThreadPool& pool() { return *pool_; }
    PreferenceStore& preferences() { return *prefs_; }
    Time::State& time() { return time_; }
    Application::State& app() { return app_; }
    const EngineOptions& options() const { return options_; }
    // What the pieces below the engine see of it.
    EngineContext& context() { return context_; }
    // The scheduler of this host's routines and awaited loop waits (it refuses work after Shutdown).
    RoutineScheduler* routines() { return routines_.get(); }

    // Runs one frame that lasted `unscaledDelta` real seconds.
    void RunFrame(float unscaledDelta);
    // Runs frames on the virtual clock (StepDelta() each, or `delta` when given).
    void Step(int frames = 1);
    void Step(int frames, float delta);
    // Runs frames of StepDelta() until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    float StepDelta() const;

    // The app's loop: frames until Application::Quit or `maxFrames` (negative: no limit); then
    // shuts down. Returns the exit code given to Quit (0 otherwise).
    int Run(std::int64_t maxFrames = -1);

    // The presenter of the frames (borrowed, until it is replaced or the engine shuts down); null:
    // none, the frames are not shown (headless).
    void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    FramePresenter* presenter() const { return presenter_; }

    // Pause/resume and focus changes, as the platform reports them.
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    // OnApplicationQuit to every component, the quitting event, every object's OnDisable and
    // OnDestroy, the preferences saved, the pool joined. Runs once; the destructor calls it.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }

private:
    // The target frame rate, or Time::DefaultFrameRate while none is set.
    int FrameRate() const;

    EngineOptions options_;
    Time::State time_;
    Application::State app_;
    PlayerLoop loop_;
    EngineContext context_{loop_, time_, app_};
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<ThreadPool> pool_;
    std::unique_ptr<World> world_;
    std::unique_ptr<MainThreadQueue> mainThreadQueue_;
    std::unique_ptr<RoutineScheduler> routines_;
    FramePresenter* presenter_ = nullptr;
    std::unique_ptr<Speaker> speaker_;
    bool shutDown_ = false;
};

}  // namespace Host
