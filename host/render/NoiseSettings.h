// Host::NoiseSettings: a noise profile of the virtual-camera rig: a named signal that a shake or a
// camera's noise follows, loaded as a data asset ({"asset": "Host.NoiseSettings"}) or made in code.
// Each profile is listed while it lives, so the rig's users can pick among the loaded ones. Main thread.
#pragma once

#include <vector>

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class NoiseSettings : public DataAsset {
public:
    NoiseSettings();
    ~NoiseSettings() override;
    NoiseSettings(const NoiseSettings&) = delete;
    NoiseSettings& operator=(const NoiseSettings&) = delete;

    // The profiles alive and not destroyed, first loaded first.
    static std::vector<NoiseSettings*> Loaded();

private:
    HOST_REFLECTED;
};

}  // namespace Host
