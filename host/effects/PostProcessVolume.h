// Host::PostProcessVolume: applies a profile of post-processing effects, everywhere (global) or
// near the object, blended by a weight. Headless: it keeps the profile and settings for callers to
// set and read. Main thread.
#pragma once

#include <memory>

#include "host/effects/VolumeProfile.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class PostProcessVolume : public Behaviour {
public:
    ~PostProcessVolume() override;
    bool IsScript() const override { return false; }

    bool isGlobal() const { return isGlobal_; }
    void SetIsGlobal(bool v) { isGlobal_ = v; }
    // 0-1.
    float weight() const { return weight_; }
    void SetWeight(float w) { weight_ = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w); }
    float priority() const { return priority_; }
    void SetPriority(float p) { priority_ = p; }

    // The profile, made empty on first use when none was set.
    const std::shared_ptr<VolumeProfile>& profile();
    void SetProfile(std::shared_ptr<VolumeProfile> p) { profile_ = std::move(p); }
    bool HasProfile() const { return profile_ != nullptr; }

private:
    HOST_REFLECTED;
    std::shared_ptr<VolumeProfile> profile_;
    bool isGlobal_ = true;
    float weight_ = 1.0f;
    float priority_ = 0.0f;
};

}  // namespace Host
