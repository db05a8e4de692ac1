// Host::ParticleSystemRenderer: the renderer of the particle system on its object: each live
// particle is drawn as a square of its size and colour facing the camera, with the renderer's
// material; its bounds hold the particles. Main thread.
#pragma once

#include "host/render/Renderer.h"

namespace Host {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
public:
    ~ParticleSystemRenderer() override;
    // The system on the same object (none: nothing to draw).
    ParticleSystem* system() const;
    // Around the live particles; a point at the object while there are none.
    Bounds bounds() const override;

private:
    HOST_REFLECTED;
};

}  // namespace Host
