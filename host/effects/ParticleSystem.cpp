#include "host/effects/ParticleSystem.h"

#include <cmath>

#include "host/base/ScratchLists.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace Host {

const TypeRegistration ParticleSystem::reflection_ = RegisterType<ParticleSystem>("Host.ParticleSystem")
                                                         .Base<Behaviour>()
                                                         .Module("Host")
                                                         .Field("duration", &ParticleSystem::duration_)
                                                         .Field("loop", &ParticleSystem::loop_)
                                                         .Field("playOnAwake", &ParticleSystem::playOnAwake_)
                                                         .Field("startLifetime", &ParticleSystem::startLifetime_)
                                                         .Field("simulationSpeed", &ParticleSystem::simulationSpeed_)
                                                         .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime_)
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
        if (p->paused_) {
            p->paused_ = false;
            return;
        }
        if (p->emitting_) return;
        if (!p->playing_) p->time_ = 0.0f;
        p->playing_ = true;
        p->emitting_ = true;
        p->hasParticles_ = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachTarget(withChildren, [](ParticleSystem* p) {
        if (p->playing_) p->paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachTarget(withChildren, [&](ParticleSystem* p) {
        p->paused_ = false;
        if (p->emitting_) {
            p->emitting_ = false;
            p->stoppedAt_ = p->time_;
        }
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || !p->hasParticles_) {
            p->playing_ = false;
            p->hasParticles_ = false;
            p->time_ = 0.0f;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachTarget(withChildren, [](ParticleSystem* p) {
        p->hasParticles_ = p->emitting_;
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
        }
        p->Advance(t);
        p->paused_ = p->playing_;
    });
}

float ParticleSystem::time() const {
    if (loop_ && emitting_) return std::fmod(time_, duration_);
    return time_ < duration_ ? time_ : duration_;
}

void ParticleSystem::SetTime(float seconds) {
    time_ = seconds > 0.0f ? seconds : 0.0f;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_ && !playing_) Play(false);
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    Advance((useUnscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * simulationSpeed_);
}

void ParticleSystem::Advance(float dt) {
    if (!playing_ || dt <= 0.0f) return;
    time_ += dt;
    if (emitting_) {
        hasParticles_ = true;
        if (!loop_ && time_ >= duration_) {
            emitting_ = false;
            stoppedAt_ = duration_;
        }
    }
    if (!emitting_ && time_ - stoppedAt_ >= startLifetime_) {
        playing_ = false;
        hasParticles_ = false;
        time_ = 0.0f;
    }
}

}  // namespace Host
