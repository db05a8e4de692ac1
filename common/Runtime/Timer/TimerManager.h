// Qor::TimerManager: the running host's one-shot countdowns and repeating ticks, advanced by the
// frame's delta time on the frame update registry under the listener "TimerManager". Timers join and
// leave the tables only between steps, so callbacks may create and destroy timers freely. Main thread; no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "host/base/Lifetime.h"
#include "host/base/TypeName.h"

namespace Qor {

class FrameworkHooks;

class TimerManager {
public:
    // A timer callback with the owner and method it was bound to, for the error line of a failing
    // callback. A plain callable has neither ("null.null").
    struct CallBack {
        // What a bound callback was bound to, kept apart so that timers stay small to step over.
        struct Binding {
            std::string owner;
            std::string method;
            // The target's: once the target has gone, its timer ends without calling it.
            Host::WeakGuard guard;
        };

        std::function<void()> fn;
        // None for a plain callable.
        std::shared_ptr<const Binding> binding;

        CallBack() = default;
        template <typename F>
        requires std::is_constructible_v<std::function<void()>, F> CallBack(F&& f)  // NOLINT: implicit
            : fn(std::forward<F>(f)) {}

        // Binds `method` of `target`, which the timer watches: a Host::Object, or any class holding a
        // Host::Lifetime. A timer whose target has gone ends at its next call, quietly.
        template <Host::Watchable T>
        static CallBack Bind(T* target, void (T::*method)(), std::string methodName) {
            CallBack cb;
            auto binding = std::make_shared<Binding>();
            if (target) {
                cb.fn = [target, method] { (target->*method)(); };
                binding->owner = Host::TypeNameOf(typeid(*target));
                binding->guard = Host::GuardOf(target);
            }
            binding->method = std::move(methodName);
            cb.binding = std::move(binding);
            return cb;
        }
        // True when the callback was bound to a target that has gone.
        bool Expired() const { return binding && binding->guard.Expired(); }
        explicit operator bool() const { return static_cast<bool>(fn); }
    };

    // What callers hold to control their timer.
    class TimerHandler {
    public:
        virtual ~TimerHandler() = default;
        virtual void Stop() = 0;
        virtual void Restart() = 0;
        virtual void Destroy() = 0;
    };

    class Timer final : public TimerHandler {
    public:
        explicit Timer(std::int64_t id) : ID(id) {}

        const std::int64_t ID;
        // Seconds counted since the timer was last started.
        float Time = 0.0f;
        // Seconds counted toward the next tick.
        float IntervalTime = 0.0f;
        // Seconds between ticks.
        float Interval = 0.0f;
        // The timer's length in seconds.
        double EndTime = 0.0;
        bool IsRepeat = false;
        bool Active = false;
        CallBack Callback;

        void Stop() override;
        void Restart() override;
        void Start();
        // Final: the timer leaves its host's table at the next maintenance (a timer of a host that
        // has quit only stops).
        void Destroy() override;
        void StartCountdown(double second, CallBack callback);
        void StartTick(double second, float interval, CallBack callback);
        std::string ToString() const { return std::to_string(ID); }
    };

    static constexpr double Inf = 4294967295.0;

    // With no host running (or while it shuts down) the calls below do nothing, the queries answer
    // 0 or false, and new timers belong to no host: they never run.

    // Registers the step and the maintenance with the frame update registry; later calls do nothing.
    static void Init();
    static void DeInit();
    static bool IsInitialized();
    static void Clear();
    // DeInit, every table emptied and ids from 0 again (the host's end does this by itself).
    static void Reset();

    // A one-shot timer, started; it fires in the first step whose counted time reaches `second`.
    static std::shared_ptr<TimerHandler> CountDown(double second, CallBack callback);
    // A repeating timer, started: a call every `interval` seconds until `second` have passed.
    static std::shared_ptr<TimerHandler> Tick(double second, float interval, CallBack callback);

    // The step: advances every running timer by `deltaTime` seconds.
    static void Update(float deltaTime);
    // The maintenance: pending timers join, destroyed ones leave.
    static void LateUpdate(float deltaTime);

    // A new inactive timer with the next id, joining at the next maintenance; with no host, one of
    // id -1 that joins nothing.
    static std::shared_ptr<Timer> CreateTimer();

    // Timers being advanced (pending ones not counted).
    static int Count();

private:
    friend class FrameworkHooks;
    // Makes the running host's (empty) tables now: FrameworkHooks orders the framework's teardown
    // by the order its states were made.
    static void MakeState();
};

}  // namespace Qor
