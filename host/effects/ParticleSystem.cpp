/*
 * Runs the emission clock and the particle list. Update hands the frame's time to Advance, which
 * cuts it into short steps; each StepOnce moves the clock, emits the burst and the rate's share,
 * then ages and moves the particles and ends the play once the last of them has run out. Play,
 * Pause, Stop and Clear change the state those steps read, while Simulate also drives Advance
 * itself. playing_ spans the whole effect including its dying particles, emitting_ just the
 * emission, and paused_ holds Update back without touching either.
 */
#include "host/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "host/base/Quaternion.h"
#include "host/base/ScratchLists.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

// Play and Stop called by name take no arguments, so the defaults hold: children are included, and
// Stop lets live particles age out.
const TypeRegistration ParticleSystem::reflection_ = RegisterType<ParticleSystem>("Host.ParticleSystem")
                                                         .Base<Behaviour>()
                                                         .Module("Host")
                                                         .Field("duration", &ParticleSystem::duration_)
                                                         .Field("loop", &ParticleSystem::loop_)
                                                         .Field("playOnAwake", &ParticleSystem::playOnAwake_)
                                                         .Field("startLifetime", &ParticleSystem::startLifetime_)
                                                         .Field("simulationSpeed", &ParticleSystem::simulationSpeed_)
                                                         .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime_)
                                                         .Field("startSpeed", &ParticleSystem::startSpeed_)
                                                         .Field("startSize", &ParticleSystem::startSize_)
                                                         .Field("startColor", &ParticleSystem::startColor_)
                                                         .Field("rateOverTime", &ParticleSystem::rateOverTime_)
                                                         .Field("burstCount", &ParticleSystem::burstCount_)
                                                         .Field("maxParticles", &ParticleSystem::maxParticles_)
                                                         .Field("gravityModifier", &ParticleSystem::gravityModifier_)
                                                         .Field("shapeAngle", &ParticleSystem::shapeAngle_)
                                                         .Method("Play", [](ParticleSystem& p) { p.Play(); })
                                                         .Method("Stop", [](ParticleSystem& p) { p.Stop(); });

ParticleSystem::~ParticleSystem() = default;

template <typename Fn>
void ParticleSystem::ForEachTarget(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(this);
        return;
    }
    // A reused list per nesting level, so that playing and stopping effects allocates nothing once warm.
    thread_local ScratchLists<ParticleSystem*> targetLists;
    ScratchLists<ParticleSystem*>::Lease targets(targetLists);
    gameObject()->GetComponentsInChildren(*targets, true);
    for (ParticleSystem* p : *targets) fn(p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachTarget(withChildren, [](ParticleSystem* p) {
        // A paused system just resumes where it was. If it was paused while its last particles
        // were dying, this does not start emission again; that takes a second Play.
        if (p->paused_) {
            p->paused_ = false;
            return;
        }
        if (p->emitting_) return;
        // After a plain Stop the system is still playing_ while particles live, so Play turns
        // emission back on without rewinding the clock, the particles or the random sequence. A
        // full restart happens just from a finished state.
        if (!p->playing_) {
            p->time_ = 0.0f;
            p->Restart();
        }
        p->playing_ = true;
        p->emitting_ = true;
        p->hasParticles_ = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachTarget(withChildren, [](ParticleSystem* p) {
        // A stopped system ignores Pause, so isStopped stays true for it.
        if (p->playing_) p->paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachTarget(withChildren, [&](ParticleSystem* p) {
        p->paused_ = false;
        // stoppedAt_ is taken once, on the change from emitting to not. StepOnce counts the
        // remaining lifetime from it, so a second Stop does not prolong the effect: stopped at 2 s
        // with a lifetime of 5 s, it ends at 7 s.
        if (p->emitting_) {
            p->emitting_ = false;
            p->stoppedAt_ = p->time_;
        }
        // With StopEmitting the particles are left to age out and playing_ stays set until
        // StepOnce ends it. If nothing has been emitted yet, as after Simulate(0), there is
        // nothing to wait for and the play ends here.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || !p->hasParticles_) {
            p->playing_ = false;
            p->hasParticles_ = false;
            p->time_ = 0.0f;
            p->particles_.clear();
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachTarget(withChildren, [](ParticleSystem* p) {
        // hasParticles_ is a flag of the play state, not a count: it stays set for an emitting
        // system although its list is now empty.
        p->hasParticles_ = p->emitting_;
        p->particles_.clear();
        // A system that stopped emitting has nothing left once its particles are gone.
        if (!p->emitting_) {
            p->playing_ = false;
            p->paused_ = false;
            p->time_ = 0.0f;
        }
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEachTarget(withChildren, [&](ParticleSystem* p) {
        if (restart) {
            p->playing_ = true;
            p->emitting_ = true;
            p->hasParticles_ = t > 0.0f;
            p->time_ = 0.0f;
            p->Restart();
        }
        // Advance looks at playing_ and not at paused_, so a system left paused by an earlier
        // Simulate can be moved on with restart false. simulationSpeed_ is not applied to t.
        p->Advance(t);
        // If the play ran out within t, playing_ is already false and the system is left stopped,
        // not paused.
        p->paused_ = p->playing_;
    });
}

float ParticleSystem::time() const {
    // time_ itself runs on across cycles: at 12 s with a duration of 5 s a looping system answers
    // 2. Otherwise the answer is held at the duration.
    if (loop_ && emitting_) return std::fmod(time_, duration_);
    return time_ < duration_ ? time_ : duration_;
}

void ParticleSystem::SetTime(float seconds) {
    // Moves the clock alone; live particles, owed_ and burstCycle_ stay. A looping system moved
    // into another cycle therefore emits that cycle's burst on its next step.
    time_ = seconds > 0.0f ? seconds : 0.0f;
}

void ParticleSystem::OnEnable() {
    // Just this system: a child with its own playOnAwake_ starts when it is enabled. One still
    // playing from before carries on.
    if (playOnAwake_ && !playing_) Play(false);
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    Advance((useUnscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * simulationSpeed_);
}

void ParticleSystem::Advance(float dt) {
    // Written as a negated comparison so that NaN is turned away too, along with zero and negative
    // time, such as a negative simulationSpeed_ gives.
    if (!playing_ || !(dt > 0.0f)) return;
    // Steps of at most a thirtieth of a second, so that a long Simulate spreads its particles
    // over it as frames would; a very long one takes fewer, longer steps.
    constexpr float kStep = 1.0f / 30.0f;
    constexpr float kMaxSteps = 3000.0f;
    // A step count of at least 1: 0.05 s gives ceil(1.5) = 2 steps of 0.025 s, while 200 s is
    // capped at 3000 steps of about 0.067 s.
    const float steps = std::min(std::ceil(dt / kStep), kMaxSteps);
    const float step = dt / steps;
    for (int i = 0; i < static_cast<int>(steps) && playing_; ++i) StepOnce(step);
}

void ParticleSystem::Restart() {
    particles_.clear();
    // A xorshift state of 0 would stay 0 for good, so seed 0 is replaced by 1.
    random_ = randomSeed_ ? randomSeed_ : 1u;
    owed_ = 0.0f;
    // No cycle is numbered -1, so the first emitting step sees a new cycle and lets the burst out.
    burstCycle_ = -1;
}

float ParticleSystem::NextRandom() {
    // xorshift32: the system's own sequence, leaving the game's random numbers alone.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::MoveParticles(float dt) {
    const Vector3 pull{0.0f, -9.81f * gravityModifier_ * dt, 0.0f};
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so a step already moves with the new speed. The pull
        // is along world y, however the object is turned.
        p.velocity = p.velocity + pull;
        p.position = p.position + p.velocity * dt;
    }
    // erase_if keeps the order of the survivors, which with Emit appending at the back keeps the
    // list oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rotation = t->rotation();
    const float cosAngle = std::cos(shapeAngle_ * 3.14159265f / 180.0f);
    // Particles over the limit are dropped, not put off: StepOnce has already taken them out of
    // owed_.
    for (int i = 0; i < count && particleCount() < maxParticles_; ++i) {
        // Even over the cone's cap.
        const float z = 1.0f - NextRandom() * (1.0f - cosAngle);
        const float around = NextRandom() * 6.28318531f;
        // Rounding may push 1 - z * z slightly below 0, which would make the root NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vector3 direction = rotation * Vector3{r * std::cos(around), r * std::sin(around), z};
        Particle p;
        p.position = origin;
        p.velocity = direction * startSpeed_;
        p.color = startColor_;
        p.size = startSize_;
        p.remainingLifetime = p.startLifetime = startLifetime_;
        particles_.push_back(p);
    }
}

void ParticleSystem::StepOnce(float dt) {
    // Kept from before the clock moves, so that the step in which emission ends still emits its
    // last share below.
    const bool emitting = emitting_;
    const float before = time_;
    time_ += dt;
    if (emitting_) {
        hasParticles_ = true;
        if (!loop_ && time_ >= duration_) {
            emitting_ = false;
            // The duration and not time_, which may have overshot it, so the end of the effect
            // does not depend on the step length.
            stoppedAt_ = duration_;
        }
    }
    if (emitting && startLifetime_ > 0.0f) {
        // The cycle is taken from the step's start: 12.3 s with a duration of 5 s is cycle 2. The
        // cap keeps the conversion within a 32-bit long. Without looping it stays 0, so there is
        // one burst a play.
        const long cycle = loop_ ? static_cast<long>(std::min(std::floor(before / duration_), 1e9f)) : 0;
        if (cycle != burstCycle_) {
            burstCycle_ = cycle;
            Emit(burstCount_);
        }
        // The rate over the part of the step that still emitted.
        owed_ += rateOverTime_ * (emitting_ ? dt : std::max(0.0f, duration_ - before));
        // At 50 a second, a step of 0.03 s owes 1.5: one leaves now and 0.5 is carried, so the
        // next step emits two.
        const int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        Emit(whole);
    }
    // Those emitted in this step move through it too.
    MoveParticles(dt);
    // Nothing is emitted after stoppedAt_, so one lifetime later the last particle is due to be
    // gone. With duration and lifetime both 5 s, a system that does not loop ends at 10 s.
    if (!emitting_ && time_ - stoppedAt_ >= startLifetime_) {
        playing_ = false;
        hasParticles_ = false;
        time_ = 0.0f;
        particles_.clear();
    }
}

}  // namespace Host
