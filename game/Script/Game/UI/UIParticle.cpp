/*
 * Counts scaled time from Play and calls the listener once when the first particle's lifetime is
 * up.
 */
#include "game/Script/Game/UI/UIParticle.h"

#include "host/loop/Time.h"

const Host::TypeRegistration UIParticle::reflection_ = Host::RegisterType<UIParticle>("UIParticle")
                                                           .Base<Host::Behaviour>()
                                                           .Field("particleLifetime", &UIParticle::particleLifetime)
                                                           .Method("Play", &UIParticle::Play);

void UIParticle::Play() {
    playing_ = true;
    firstFinished_ = false;
    age_ = 0;
}

void UIParticle::Update() {
    if (!playing_ || firstFinished_) return;
    age_ += Host::Time::DeltaTime();
    // With a lifetime of 1 and frames of 0.4 s, the age reads 0.4, 0.8, 1.2, so the third frame
    // reports.
    if (age_ < particleLifetime) return;
    // Set before the call, so a listener that calls Play again is not overwritten.
    firstFinished_ = true;
    // The listener may destroy this object; nothing of it is touched afterwards.
    if (FirstParticleFinished listener = onFirstParticleFinished_) listener(gameObject());
}
