// Host::CameraRig: the running host's virtual-camera rig: the impulses in flight and the step,
// after the LateUpdate phase, that places the virtual cameras and lets each brain show the live
// one. Made when the first rig component wakes or an impulse is emitted; per host. Main thread.
#pragma once

#include <vector>

#include "host/render/ImpulseSource.h"

namespace Host {

class CameraBrain;
class EngineContext;
class VirtualCamera;

class CameraRig {
public:
    explicit CameraRig(EngineContext& engine);
    ~CameraRig();
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    // The running host's rig, or null without a host.
    static CameraRig* Current();

    struct Impulse {
        Vector3 origin;
        Vector3 velocity;
        double startTime;
        ImpulseDefinition definition;
    };
    void Emit(Impulse impulse) { impulses_.push_back(std::move(impulse)); }
    // What a listener at `position` hears now on the channels in `mask`.
    Vector3 OffsetAt(Vector3 position, int mask) const;
    const std::vector<Impulse>& impulses() const { return impulses_; }

private:
    void Step();
    std::vector<Impulse> impulses_;
    // The step's searches, kept between frames.
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
};

}  // namespace Host
