// Host::Time: the clocks of the running host. Inside a physics step DeltaTime() answers the fixed
// step. Main thread; all zero when no host runs.
#pragma once

#include <cstdint>

namespace Host {

class Time {
public:
    // Scaled seconds of the current frame (the fixed step inside a physics step).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since start-up (the current physics step's time inside one).
    static float time();
    static double timeAsDouble();
    static float UnscaledTime();
    static float FixedTime();
    // Real seconds since start-up (the virtual clock's when stepped).
    static float RealtimeSinceStartup();
    // The same clock in whole milliseconds, for throttles, time-outs and heartbeats: tests move it
    // by stepping the host, never by waiting. Any thread; 0 when no host runs.
    static std::int64_t RealtimeMilliseconds();
    // The engine, after moving the current state's real time: makes it what RealtimeMilliseconds reads.
    static void PublishRealtime();
    // Frames run since start-up; stops at the largest int rather than wrapping (FrameCount64 goes on).
    static int FrameCount();
    static std::int64_t FrameCount64();
    static float TimeScale();
    // Negative values count as 0.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // The longest frame that scaled time counts (longer frames are cut to it). Default 1/3 s.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedTimeStep();
    // Frames per second the loop aims for; -1 means the platform's default (DefaultFrameRate).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The rate the loop keeps while no target frame rate is set: what a phone's display runs at.
    static constexpr int DefaultFrameRate = 60;

    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1.0f, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        std::int64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
        double fixedAccumulator = 0;
    };
    // The running host's clock state (null when none runs).
    static State* Current();
    static void SetCurrent(State* state);
};

}  // namespace Host
