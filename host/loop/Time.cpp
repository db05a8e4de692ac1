/*
 * Answers clock queries from one borrowed state that SetCurrent installs, falling back to fixed
 * values while there is none: time scale 1, step 0.02 s, longest frame 1/3 s. Setters without a
 * state do nothing. Real time is also copied into an atomic, so other threads can read it without
 * touching the state.
 */
#include "host/loop/Time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Host {

namespace {
Time::State* g_state = nullptr;
// The running host's real time, published by the main thread for readers on any thread.
std::atomic<std::int64_t> g_realtimeMs{0};
}  // namespace

Time::State* Time::Current() { return g_state; }
void Time::SetCurrent(State* s) {
    // Publishing right after the swap means clearing the state also resets the published
    // milliseconds to 0.
    g_state = s;
    PublishRealtime();
}

std::int64_t Time::RealtimeMilliseconds() { return g_realtimeMs.load(std::memory_order_relaxed); }
void Time::PublishRealtime() {
    // Rounded, not cut: 1.2346 s is stored as 1235.
    g_realtimeMs.store(g_state ? std::llround(g_state->realtime * 1000.0) : 0, std::memory_order_relaxed);
}

float Time::DeltaTime() {
    if (!g_state) return 0;
    return g_state->inFixedStep ? g_state->fixedDeltaTime : g_state->deltaTime;
}
float Time::UnscaledDeltaTime() { return g_state ? g_state->unscaledDeltaTime : 0; }
float Time::time() {
    if (!g_state) return 0;
    return static_cast<float>(g_state->inFixedStep ? g_state->fixedTime : g_state->time);
}
double Time::timeAsDouble() {
    if (!g_state) return 0;
    return g_state->inFixedStep ? g_state->fixedTime : g_state->time;
}
float Time::UnscaledTime() { return g_state ? static_cast<float>(g_state->unscaledTime) : 0; }
float Time::FixedTime() { return g_state ? static_cast<float>(g_state->fixedTime) : 0; }
float Time::RealtimeSinceStartup() { return g_state ? static_cast<float>(g_state->realtime) : 0; }
int Time::FrameCount() {
    return static_cast<int>(std::min<std::int64_t>(FrameCount64(), std::numeric_limits<int>::max()));
}
std::int64_t Time::FrameCount64() { return g_state ? g_state->frameCount : 0; }
float Time::TimeScale() { return g_state ? g_state->timeScale : 1.0f; }
void Time::SetTimeScale(float s) {
    // With 0 as the first argument, a NaN scale becomes 0 too.
    if (g_state) g_state->timeScale = std::max(0.0f, s);
}
float Time::FixedDeltaTime() { return g_state ? g_state->fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float s) {
    // A step of 0.0001 s or less, or NaN, leaves the old one in place.
    if (g_state && s > 0.0001f) g_state->fixedDeltaTime = s;
}
float Time::MaximumDeltaTime() { return g_state ? g_state->maximumDeltaTime : 1.0f / 3.0f; }
void Time::SetMaximumDeltaTime(float s) {
    if (g_state && s > 0.0f) g_state->maximumDeltaTime = s;
}
bool Time::InFixedTimeStep() { return g_state && g_state->inFixedStep; }
int Time::TargetFrameRate() { return g_state ? g_state->targetFrameRate : -1; }
void Time::SetTargetFrameRate(int fps) {
    // 0 and negative rates are stored as -1, the unset mark.
    if (g_state) g_state->targetFrameRate = fps <= 0 ? -1 : fps;
}

}  // namespace Host
