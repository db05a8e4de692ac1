#include "host/effects/PostProcessVolume.h"

namespace Host {

const TypeRegistration PostProcessVolume::reflection_ = RegisterType<PostProcessVolume>("Host.PostProcessVolume")
                                                            .Base<Behaviour>()
                                                            .Module("Host")
                                                            .Field("isGlobal", &PostProcessVolume::isGlobal_)
                                                            .Field("weight", &PostProcessVolume::weight_)
                                                            .Field("priority", &PostProcessVolume::priority_);

PostProcessVolume::~PostProcessVolume() = default;

const std::shared_ptr<VolumeProfile>& PostProcessVolume::profile() {
    if (!profile_) profile_ = std::make_shared<VolumeProfile>();
    return profile_;
}

}  // namespace Host
