/*
 * Holds the lightmaps and probes in one engine-local state object, which the getters reach through
 * Peek() and the setters through Get(). A null state reads as empty, and a set is then dropped
 * without a message.
 */
#include "host/render/LightmapSettings.h"

#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
struct State {
    explicit State(EngineContext&) {}
    std::vector<LightmapData> lightmaps;
    std::shared_ptr<LightProbes> probes;
};
EngineLocal<State> g_state;
}  // namespace

const std::vector<LightmapData>& LightmapSettings::lightmaps() {
    // Static because the getter returns a reference, which must outlive the call.
    static const std::vector<LightmapData> none;
    const State* s = g_state.Peek();
    return s ? s->lightmaps : none;
}

void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
    if (State* s = g_state.Get()) s->lightmaps = std::move(lightmaps);
}

std::shared_ptr<LightProbes> LightmapSettings::lightProbes() {
    const State* s = g_state.Peek();
    return s ? s->probes : nullptr;
}

void LightmapSettings::SetLightProbes(std::shared_ptr<LightProbes> probes) {
    if (State* s = g_state.Get()) s->probes = std::move(probes);
}

}  // namespace Host
