// Host::VolumeEffect and Host::ImageEnhancement: the effects a post-processing profile holds. The
// image-enhancement effect brightens highlights: bloom and anamorphic-flare intensities, each kept
// within [0, 1]. Main thread.
#pragma once

#include <algorithm>

namespace Host {

// A float an effect exposes, with the range its values are held to and whether the profile
// overrides the default.
struct ClampedFloatParameter {
    float value = 0.0f;
    float min = 0.0f;
    float max = 1.0f;
    bool overrideState = false;

    // Clamps to [min, max] and marks the parameter overridden.
    void Override(float v) {
        value = std::clamp(v, min, max);
        overrideState = true;
    }
};

class VolumeEffect {
public:
    virtual ~VolumeEffect() = default;
    bool active = true;
};

class ImageEnhancement : public VolumeEffect {
public:
    ClampedFloatParameter bloomIntensity;
    ClampedFloatParameter anamorphicFlaresIntensity;
};

}  // namespace Host
