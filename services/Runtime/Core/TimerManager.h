// Vyn::Utils::TimerManager: the services client's one timer service. One system timer ticks every
// second on a pool thread; each registered timer, known by a text id, counts those ticks and fires
// when its interval is reached, a given number of times or forever, normally through the
// main-thread queue. The tick stops while the app is in the background (the hub's event 11) and
// starts again in the foreground (event 10); the host's quit disposes of it. Any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/loop/SystemTimer.h"

namespace Vyn::Utils {

// One registered timer. The tick advances it outside the manager's lock while the manager's
// operations change it under the lock, so its flags and counters are atomic.
class TimerInfo {
public:
    using Callback = std::function<void()>;

    TimerInfo(float interval, Callback callback, int repeatCount, bool useMainThread);

    // Seconds (ticks) between firings; a fraction counts as the next whole tick.
    const float Interval;
    const Callback callback;
    // Firings before it completes; 0 or negative: for ever.
    const int RepeatCount;
    const bool UseMainThread;
    std::atomic<bool> IsPaused{false};
    std::atomic<bool> IsCompleted{false};

    float RemainingTime() const { return Interval - _elapsedTime.load(); }
    void Reset();
    // One tick: counts it unless paused or completed, and fires when the interval is reached.
    void Update();

private:
    std::atomic<float> _elapsedTime{0};
    std::atomic<int> _currentRepeatCount{0};
};

class TimerManager : public std::enable_shared_from_this<TimerManager> {
public:
    static constexpr double _heartInterval = 1000.0;

    // The running host's manager, made on first use on the main thread (which also starts its
    // tick); from other threads the one made already, else null. Null without a host.
    static std::shared_ptr<TimerManager> Instance();

    TimerManager() = default;
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // False, with "TimerManager Invalid timer parameters: timerId={0}, interval={1}", for a null
    // callback, a blank id or an interval of 0 or less. A timer of the same id is replaced by the
    // new one, which counts from zero.
    bool RegisterTimer(const std::string& timerId, float interval, TimerInfo::Callback callback, int repeatCount = -1,
                       bool useMainThread = true);
    void UnregisterTimer(const std::string& timerId);
    void PauseTimer(const std::string& timerId);
    void ResumeTimer(const std::string& timerId);
    // Restarts the wait and the firing count from zero (a completed timer not yet dropped runs again).
    void ResetTimer(const std::string& timerId);
    // Seconds left before the next firing; -1 for an unknown id.
    float GetRemainingTime(const std::string& timerId);
    bool HasTimer(const std::string& timerId);
    void ClearAllTimers();

    // One tick of the system timer: drops the completed timers, then advances the others.
    void Tick();
    // Clears every timer and lets the system timer go: later registrations never fire.
    void Dispose();
    // Called when the host quits.
    void OnHostQuit() { Dispose(); }

private:
    std::mutex _updateLock;
    std::unordered_map<std::string, std::shared_ptr<TimerInfo>> _timers;
    std::vector<std::string> _timersToUpdate;
    std::vector<std::string> _timersToRemove;
    // Main thread, once: the system timer started and the hub's two events listened to.
    void Start();
    void OnBackground();
    void OnForeground();

    std::mutex _timerLock;
    // Made by Start; null after Dispose (guarded by _timerLock).
    std::unique_ptr<Host::SystemTimer> _updateTimer;
    bool _started = false;
    bool _disposed = false;
};

}  // namespace Vyn::Utils
