/*
 * Looks up the particle system beside it and works out world-space bounds from its live particles
 * afresh on each call, with nothing cached.
 */
#include "host/effects/ParticleSystemRenderer.h"

#include "host/effects/ParticleSystem.h"
#include "host/object/GameObject.h"

namespace Host {

const TypeRegistration ParticleSystemRenderer::reflection_ =
    RegisterType<ParticleSystemRenderer>("Host.ParticleSystemRenderer").Base<Renderer>().Module("Host");

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

ParticleSystem* ParticleSystemRenderer::system() const {
    return GetComponent<ParticleSystem>();
}

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = system();
    if (!ps || ps->particles().empty()) return Bounds(transform()->position(), Vector3::zero());
    const Particle& first = ps->particles().front();
    const Vector3 half = Vector3::one() * (first.size * 0.5f);
    Bounds b;
    // Starts from the first particle, because growing a default box could take in a place where no
    // particle is.
    b.SetMinMax(first.position - half, first.position + half);
    for (const Particle& p : ps->particles()) {
        // Half the size each way on every axis: size 2 at x = 3 spans 2 to 4.
        const Vector3 h = Vector3::one() * (p.size * 0.5f);
        b.Encapsulate(p.position - h);
        b.Encapsulate(p.position + h);
    }
    return b;
}

}  // namespace Host
