// Host::ParticleSystem: a particle effect, headless: it keeps the play state and system time an
// effect would have and advances with the stepped clock; Play, Stop, Clear and Simulate reach the
// child systems too unless told not to. Main thread.
#pragma once

#include <vector>

#include "host/base/EnumNames.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
HOST_ENUM_NAMES(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting);

// It emits for `duration` seconds (round and round when looping); its particles live
// `startLifetime` seconds after emission stops.
class ParticleSystem : public Behaviour {
public:
    ~ParticleSystem() override;
    bool IsScript() const override { return false; }

    // Seconds one cycle of emission lasts.
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.05f ? seconds : 0.05f; }
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0.0f ? seconds : 0.0f; }
    float simulationSpeed() const { return simulationSpeed_; }
    void SetSimulationSpeed(float v) { simulationSpeed_ = v; }
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool v) { useUnscaledTime_ = v; }

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every live particle; an emitting system goes on emitting.
    void Clear(bool withChildren = true);
    // Advances by `t` seconds at once (from 0 when `restart`) and leaves the system paused:
    // Simulate(0) rewinds it to the start.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Emitting or with particles still alive (and not paused).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Seconds into the current cycle.
    float time() const;
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    HOST_REFLECTED;
    // Runs `fn` on this system, or on it and every system below it (inactive ones too).
    template <typename Fn>
    void ForEachTarget(bool withChildren, Fn&& fn);
    void Advance(float dt);

    float duration_ = 5.0f;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5.0f;
    float simulationSpeed_ = 1.0f;
    bool useUnscaledTime_ = false;

    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool hasParticles_ = false;
    float time_ = 0.0f;       // since Play, not wrapped
    float stoppedAt_ = 0.0f;  // time_ when emission stopped
};

}  // namespace Host
