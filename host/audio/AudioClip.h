// Host::AudioClip: a sound by name, with its length. Loaded as a data asset
// (content/README.md "Audio clips") or made in code; compared by identity. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class AudioClip : public DataAsset {
public:
    // A clip made in code (not from content).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);

    float length() const { return length_; }

private:
    float length_ = 0.0f;  // seconds
    HOST_REFLECTED;
};

}  // namespace Host
