// Host::ParticleSystem: a particle effect: its play state, system time and live particles
// (emitted from the object along a cone about its forward, moved and aged with the stepped clock,
// drawn by a ParticleSystemRenderer); Play, Stop, Clear and Simulate reach the child systems too
// unless told not to. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
HOST_ENUM_NAMES(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting);

// One live particle, in world space.
struct Particle {
    Vector3 position;
    // Units a second.
    Vector3 velocity;
    Color color = Color::white();
    // World units across.
    float size = 1.0f;
    // Seconds it has left, and had when emitted.
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
};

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

    // What each new particle starts with: units a second, units across, its colour.
    float startSpeed() const { return startSpeed_; }
    void SetStartSpeed(float v) { startSpeed_ = v; }
    float startSize() const { return startSize_; }
    void SetStartSize(float v) { startSize_ = v > 0.0f ? v : 0.0f; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    // Particles a second while emitting, and how many leave at once as each cycle starts.
    float rateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float v) { rateOverTime_ = v > 0.0f ? v : 0.0f; }
    int burstCount() const { return burstCount_; }
    void SetBurstCount(int n) { burstCount_ = n > 0 ? n : 0; }
    // No more are emitted while this many live.
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int n) { maxParticles_ = n > 0 ? n : 0; }
    // Times the world's downward pull (9.81 units a second squared).
    float gravityModifier() const { return gravityModifier_; }
    void SetGravityModifier(float v) { gravityModifier_ = v; }
    // Half the angle, in degrees, of the cone about the object's forward they leave in (0: along it).
    float shapeAngle() const { return shapeAngle_; }
    void SetShapeAngle(float degrees) { shapeAngle_ = degrees < 0.0f ? 0.0f : (degrees > 180.0f ? 180.0f : degrees); }
    // Each play from a stop repeats the directions drawn from this seed.
    std::uint32_t randomSeed() const { return randomSeed_; }
    void SetRandomSeed(std::uint32_t seed) { randomSeed_ = seed; }

    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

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
    // One step of at most a frame: the play state, then the particles.
    void StepOnce(float dt);
    void MoveParticles(float dt);
    void Emit(int count);
    // Forgets the particles and restarts the emission's sequence.
    void Restart();
    float NextRandom();

    float duration_ = 5.0f;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5.0f;
    float simulationSpeed_ = 1.0f;
    bool useUnscaledTime_ = false;
    float startSpeed_ = 5.0f;
    float startSize_ = 1.0f;
    Color startColor_ = Color::white();
    float rateOverTime_ = 10.0f;
    int burstCount_ = 0;
    int maxParticles_ = 1000;
    float gravityModifier_ = 0.0f;
    float shapeAngle_ = 25.0f;
    std::uint32_t randomSeed_ = 1;

    std::vector<Particle> particles_;
    std::uint32_t random_ = 1;
    // Fraction of a particle the rate owes from earlier steps.
    float owed_ = 0.0f;
    // The cycle whose burst has left (-1: none yet).
    long burstCycle_ = -1;

    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool hasParticles_ = false;
    float time_ = 0.0f;       // since Play, not wrapped
    float stoppedAt_ = 0.0f;  // time_ when emission stopped
};

}  // namespace Host
