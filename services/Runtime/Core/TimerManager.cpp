#include "services/Runtime/Core/TimerManager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/RunShared.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn::Utils {

namespace {
RunShared<TimerManager>& TheRun() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* run = new RunShared<TimerManager>();
    return *run;
}

void Log(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->Log(message);
}

void LogError(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->LogError(message);
}
}  // namespace

TimerInfo::TimerInfo(float interval, Callback callback, int repeatCount, bool useMainThread)
    : Interval(interval), callback(std::move(callback)), RepeatCount(repeatCount), UseMainThread(useMainThread) {}

void TimerInfo::Reset() {
    _elapsedTime.store(0);
    _currentRepeatCount.store(0);
    IsCompleted.store(false);
}

void TimerInfo::Update() {
    if (IsPaused.load() || IsCompleted.load()) return;
    const float elapsed = _elapsedTime.load() + 1.0f;
    _elapsedTime.store(elapsed);
    if (elapsed < Interval) return;
    if (UseMainThread) {
        VynThreadMgr::RunInMainThread(callback);
    } else if (callback) {
        try {
            callback();
        } catch (...) {
            LogError(
                Host::Format("TimerManager Error in timer callback: {0}", Host::CaughtException::Current().message));
        }
    }
    _elapsedTime.store(0);
    const int fired = _currentRepeatCount.fetch_add(1) + 1;
    if (RepeatCount > 0 && fired >= RepeatCount) IsCompleted.store(true);
}

std::shared_ptr<TimerManager> TimerManager::Instance() {
    auto manager = TheRun().Get();
    if (manager && Host::Threads::IsMainThread()) manager->Start();
    return manager;
}

TimerManager::~TimerManager() {
    Dispose();
}

void TimerManager::Start() {
    {
        std::lock_guard lock(_timerLock);
        if (_started || _disposed) return;
        _started = true;
        _updateTimer = std::make_unique<Host::SystemTimer>(std::chrono::milliseconds(static_cast<long>(_heartInterval)),
                                                           [weak = weak_from_this()] {
                                                               if (auto manager = weak.lock()) manager->Tick();
                                                           });
        _updateTimer->Start();
    }
    if (V3SDKManager* hub = V3SDKManager::Instance()) {
        std::weak_ptr<TimerManager> weak = weak_from_this();
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnApplicationEnterBackground,
            [weak](const V3SDKManager::EventArgs&) {
                if (auto manager = weak.lock()) manager->OnBackground();
            },
            this);
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnApplicationEnterForeground,
            [weak](const V3SDKManager::EventArgs&) {
                if (auto manager = weak.lock()) manager->OnForeground();
            },
            this);
    }
}

void TimerManager::OnBackground() {
    std::lock_guard lock(_timerLock);
    if (_updateTimer) _updateTimer->Stop();
}

void TimerManager::OnForeground() {
    std::lock_guard lock(_timerLock);
    if (_updateTimer) _updateTimer->Start();
}

bool TimerManager::RegisterTimer(const std::string& timerId, float interval, TimerInfo::Callback callback,
                                 int repeatCount, bool useMainThread) {
    if (!callback || Host::TextUtil::IsNullOrWhiteSpace(timerId) || !(interval > 0)) {
        LogError(Host::Format("TimerManager Invalid timer parameters: timerId={0}, interval={1}", timerId, interval));
        return false;
    }
    Log(Host::Format("TimerManager RegisterTimer timer id={0}, interval={1}", timerId, interval));
    auto timer = std::make_shared<TimerInfo>(interval, std::move(callback), repeatCount, useMainThread);
    std::lock_guard lock(_updateLock);
    auto [it, added] = _timers.try_emplace(timerId, timer);
    if (!added) {
        Log("TimerManager Timer " + timerId + " already exists, replacing it");
        it->second = std::move(timer);
    }
    return true;
}

void TimerManager::UnregisterTimer(const std::string& timerId) {
    std::lock_guard lock(_updateLock);
    _timers.erase(timerId);
}

void TimerManager::PauseTimer(const std::string& timerId) {
    std::lock_guard lock(_updateLock);
    if (auto it = _timers.find(timerId); it != _timers.end()) it->second->IsPaused.store(true);
}

void TimerManager::ResumeTimer(const std::string& timerId) {
    std::lock_guard lock(_updateLock);
    if (auto it = _timers.find(timerId); it != _timers.end()) it->second->IsPaused.store(false);
}

void TimerManager::ResetTimer(const std::string& timerId) {
    std::lock_guard lock(_updateLock);
    if (auto it = _timers.find(timerId); it != _timers.end()) it->second->Reset();
}

float TimerManager::GetRemainingTime(const std::string& timerId) {
    std::lock_guard lock(_updateLock);
    auto it = _timers.find(timerId);
    return it == _timers.end() ? -1.0f : it->second->RemainingTime();
}

bool TimerManager::HasTimer(const std::string& timerId) {
    std::lock_guard lock(_updateLock);
    return _timers.contains(timerId);
}

void TimerManager::ClearAllTimers() {
    std::lock_guard lock(_updateLock);
    _timers.clear();
}

void TimerManager::Tick() {
    // This tick's own list: two ticks that overlap never share it.
    std::vector<std::shared_ptr<TimerInfo>> needTargetTimers;
    {
        std::lock_guard lock(_updateLock);
        _timersToUpdate.clear();
        for (const auto& [id, timer] : _timers) _timersToUpdate.push_back(id);
        for (const std::string& id : _timersToUpdate) {
            auto it = _timers.find(id);
            if (it == _timers.end()) continue;
            if (it->second->IsCompleted.load())
                _timersToRemove.push_back(id);
            else
                needTargetTimers.push_back(it->second);
        }
        for (const std::string& id : _timersToRemove) _timers.erase(id);
        _timersToRemove.clear();
    }
    for (const auto& timer : needTargetTimers) {
        try {
            timer->Update();
        } catch (...) {
            LogError("TimerManager Error in timer update: " + Host::CaughtException::Current().message);
        }
    }
}

void TimerManager::Dispose() {
    ClearAllTimers();
    std::unique_ptr<Host::SystemTimer> timer;
    {
        std::lock_guard lock(_timerLock);
        _disposed = true;
        timer = std::move(_updateTimer);
    }
    // Joined outside the lock: a tick in flight may take it.
    timer.reset();
}

}  // namespace Vyn::Utils
