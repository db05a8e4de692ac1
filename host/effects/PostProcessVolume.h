// Host::PostProcessVolume: applies a profile of post-processing effects, everywhere (global) or
// near the object, blended by a weight. Headless: it keeps the profile and settings for callers to
// set and read. Main thread.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "host/effects/VolumeProfile.h"
#include "host/object/Component.h"
#include "host/reflect/SerialContext.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// A volume's profile as scene files give it: its effects by type name, each with the values of the
// parameters it overrides, e.g. "profile": {"ImageEnhancement": {"bloomIntensity": 0.2}}; null or
// absent: none (an empty one is made on first use).
struct StoredVolumeProfile {
    std::shared_ptr<VolumeProfile> profile;

    StoredVolumeProfile() = default;
    StoredVolumeProfile(const StoredVolumeProfile&) = delete;
    StoredVolumeProfile& operator=(const StoredVolumeProfile&) = delete;
    // False, with `why`, for an effect or a parameter it does not know or a value that is not a
    // number; the profile is then left as it was.
    bool ReadStored(const nlohmann::json& j, SerialContext& ctx, std::string& why);
    // Each effect with its overridden parameters.
    void WriteStored(nlohmann::json& out, SerialContext& ctx) const;
};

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
    void SetProfile(std::shared_ptr<VolumeProfile> p) { profile_.profile = std::move(p); }
    bool HasProfile() const { return profile_.profile != nullptr; }

private:
    HOST_REFLECTED;
    StoredVolumeProfile profile_;
    bool isGlobal_ = true;
    float weight_ = 1.0f;
    float priority_ = 0.0f;
};

}  // namespace Host
