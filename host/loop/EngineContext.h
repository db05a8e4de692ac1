// Host::EngineContext: what the pieces below the engine may reach of the running host: its loop,
// clocks, app state and world, the routine scheduler, and the registry of per-engine values behind
// Host::EngineLocal. The engine fills it; nothing here pulls in the engine, the world, the
// preferences or the pool. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/loop/Application.h"
#include "host/loop/PlayerLoop.h"
#include "host/loop/Time.h"

namespace Host {

class World;
class RoutineScheduler;
class ThreadPool;

class EngineContext {
public:
    EngineContext(PlayerLoop& loop, Time::State& time, Application::State& app);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The running host's context, or null when none runs.
    static EngineContext* Current();

    // A number no other context of this process has had: tells a new host from an old one that
    // lived at the same address.
    std::uint64_t Serial() const { return serial_; }

    PlayerLoop& loop() { return loop_; }
    Time::State& time() { return time_; }
    Application::State& app() { return app_; }
    World& world() { return *world_; }
    // The host's routine scheduler; null before the engine made it and after it is gone.
    RoutineScheduler* routines() { return routines_; }
    // The host's thread pool for file and parsing work; null before the engine made it and after
    // it is gone.
    ThreadPool* pool() { return pool_; }
    // True from the start of the host's shutdown on: per-engine values are no longer made.
    bool IsShutDown() const { return shutDown_; }

    // Per-engine values by key (the address of their EngineLocal). A value lives until the host
    // quits: it is dropped by a quitting listener added when it was made, so values go in the
    // order they were first used, among the other quitting listeners.
    void* Find(const void* key) const;
    void* Emplace(const void* key, std::shared_ptr<void> value);

    // Called by the engine that owns this context.
    void Activate();
    void SetWorld(World* world) { world_ = world; }
    void SetRoutines(RoutineScheduler* routines) { routines_ = routines; }
    void SetPool(ThreadPool* pool) { pool_ = pool; }
    void MarkShutDown() { shutDown_ = true; }

private:
    void Drop(const void* key);

    PlayerLoop& loop_;
    Time::State& time_;
    Application::State& app_;
    World* world_ = nullptr;
    RoutineScheduler* routines_ = nullptr;
    ThreadPool* pool_ = nullptr;
    bool shutDown_ = false;
    std::uint64_t serial_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> values_;
};

}  // namespace Host
