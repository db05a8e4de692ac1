// Host::LightmapSettings: the running host's baked lighting, global to the app rather than to any
// one scene: the lightmaps and the light probes. Each host starts with none; headless, the values
// are kept for callers and tests to read. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/base/Vector3.h"

namespace Host {

class Texture2D;

struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

// Baked probe positions.
struct LightProbes {
    std::vector<Vector3> positions;
};

class LightmapSettings {
public:
    // Empty when no host runs; setting needs one.
    static const std::vector<LightmapData>& lightmaps();
    static void SetLightmaps(std::vector<LightmapData> lightmaps);
    // None when no host runs or none is set.
    static std::shared_ptr<LightProbes> lightProbes();
    static void SetLightProbes(std::shared_ptr<LightProbes> probes);
};

}  // namespace Host
