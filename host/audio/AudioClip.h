// Host::AudioClip: a sound by name. Loaded as a data asset (content/README.md "Audio clips") whose
// `file` names the sound under Resources/ (WAVE or Ogg Vorbis; length, channels and frequency
// come from it, and a `streamed` one decodes as it plays), or made in code; compared by identity.
// A clip whose file is missing or bad logs one error naming it and plays silence. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/assets/DataAsset.h"
#include "host/audio/ClipData.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class AudioClip : public DataAsset {
public:
    // A clip made in code (not from content): silent, of that length.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // A clip of the given sound.
    static std::shared_ptr<AudioClip> Create(std::string name, std::shared_ptr<const ClipData> data);

    float length() const { return length_; }
    int channels() const { return data_ ? data_->channels : 0; }
    int frequency() const { return data_ ? data_->frequency : 0; }
    long long samples() const { return data_ ? data_->frames : 0; }
    const std::string& file() const { return file_; }
    bool streamed() const { return streamed_; }
    // The sound the mixer plays; none for a silent clip.
    const std::shared_ptr<const ClipData>& data() const { return data_; }

private:
    void AfterLoad();

    float length_ = 0.0f;  // seconds
    std::string file_;     // under Resources/
    bool streamed_ = false;
    std::shared_ptr<const ClipData> data_;
    HOST_REFLECTED;
};

}  // namespace Host
