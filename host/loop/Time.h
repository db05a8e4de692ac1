// Host::Time: the clocks of the running host. Inside a physics step DeltaTime() answers the fixed
// step. Main thread; all zero when no host runs.
#pragma once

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
    static int FrameCount();
    static float TimeScale();
    // Negative values count as 0.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // The longest frame that scaled time counts (longer frames are cut to it). Default 1/3 s.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static bool InFixedTimeStep();
    // Frames per second the loop aims for; -1 means the platform's default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1.0f, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
        double fixedAccumulator = 0;
    };
    // The running host's clock state (null when none runs).
    static State* Current();
    static void SetCurrent(State* state);
};

}  // namespace Host
