// Host::AnimationCurve: a value over time given by key frames (time, value, in and out tangents)
// joined by cubic Hermite segments; before the first key it holds the first value, after the last
// the last. A plain value, copied by copying; stored in content files as its keys. Any thread.
#pragma once

#include <vector>

#include "host/reflect/TypeRegistration.h"

namespace Host {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) on the way in and out; an infinite one holds the value up to the next key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    // From (timeStart, valueStart) to (timeEnd, valueEnd) with flat tangents at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    // Keys in time order.
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts in time order; answers the key's index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

private:
    void Sort();

    std::vector<Keyframe> keys_;
    HOST_REFLECTED;
};

}  // namespace Host
