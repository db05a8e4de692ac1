// Host::SelfDestroyTimer: destroys its object once it has been enabled for `lifeTime` seconds of
// scaled time; each enabling starts the count again, and a disabled timer does not count (pooled
// effects disable it). Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class SelfDestroyTimer : public Behaviour {
public:
    ~SelfDestroyTimer() override;
    bool IsScript() const override { return false; }

    float lifeTime() const { return lifeTime_; }
    void SetLifeTime(float seconds) { lifeTime_ = seconds; }
    // Seconds counted since it was last enabled.
    float elapsed() const { return elapsed_; }

protected:
    void OnEnable() override { elapsed_ = 0.0f; }
    void Update() override;

private:
    HOST_REFLECTED;
    float lifeTime_ = 5.0f;
    float elapsed_ = 0.0f;
    bool fired_ = false;
};

}  // namespace Host
