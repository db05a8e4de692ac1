// UIParticle: a particle effect on the UI canvas whose particles stream a sprite toward an
// attractor (the HUD's material flights). Headless: it keeps what it is given and, once played,
// tells its listener when the first particle has lived its lifetime and reached the attractor.
// Main thread.
#pragma once

#include <functional>
#include <memory>

#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"

class UIParticle : public Host::Behaviour {
public:
    using FirstParticleFinished = std::function<void(Host::GameObject*)>;

    // Starts emitting; the first particle finishes `particleLifetime` seconds of scaled time later.
    void Play();
    bool isPlaying() const { return playing_; }
    // Called once per play, with this effect's object, when the first particle finishes.
    void SetFirstParticleFinished(FirstParticleFinished listener) { onFirstParticleFinished_ = std::move(listener); }

    // Per play.
    std::shared_ptr<Host::Sprite> sprite;
    Host::Ref<Host::Transform> attractorTarget;
    float rateOverLifetime = 0;  // particles over the effect's lifetime
    // Set per scene object: seconds one particle lives.
    float particleLifetime = 1;

protected:
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    FirstParticleFinished onFirstParticleFinished_;
    bool playing_ = false;
    bool firstFinished_ = false;
    float age_ = 0;
};
