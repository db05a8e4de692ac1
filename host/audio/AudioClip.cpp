#include "host/audio/AudioClip.h"

namespace Host {

const TypeRegistration AudioClip::reflection_ =
    RegisterType<AudioClip>("Host.AudioClip").Base<DataAsset>().Module("Host").Field("length", &AudioClip::length_);

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->length_ = lengthSeconds;
    return clip;
}

}  // namespace Host
