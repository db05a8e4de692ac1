/*
 * Holds the running host's quality levels, global shader floats, frame interval, fog, ambient
 * light and skybox in one State. Getters go through Read, which falls back to a constant set of
 * defaults, and setters through Write, which gives null without a host so that the call does
 * nothing. A scene file's section is applied through the same public getters and setters, so it
 * keeps the same limits as calls from code.
 */
#include "host/render/RenderSettings.h"

#include <algorithm>
#include <climits>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/reflect/SceneSection.h"
#include "host/reflect/TypeRegistration.h"
#include "host/reflect/ValueCodec.h"
#include "host/render/Material.h"
#include "host/render/ShaderProperties.h"

namespace Host {

namespace {
// The default constructor builds the fallback in Read; the other lets EngineLocal build a host's
// own copy. Both start from the same values below.
struct State {
    State() = default;
    explicit State(EngineContext&) {}
    std::vector<std::string> names{"Low", "Medium", "High", "Very High"};
    // An index into names, here "Very High". The setters keep it from 0 to names.size() - 1, and
    // names never becomes empty.
    int level = 3;
    bool lastApplyExpensive = true;
    int maximumLOD = INT_MAX;
    ShaderProperties globals;
    int renderFrameInterval = 1;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    std::shared_ptr<Material> skybox;
};
EngineLocal<State> g_state;

// Reads answer the defaults when no host runs; writes need one.
const State& Read() {
    // Static, so that a reference handed out from it, as QualityNames does, stays valid after the
    // call.
    static const State defaults;
    const State* s = g_state.Get();
    return s ? *s : defaults;
}
State* Write() {
    return g_state.Get();
}
}  // namespace

// The reference points into the live state: SetQualityNames replaces the strings behind it, so
// copy the list to keep it across that call.
const std::vector<std::string>& RenderSettings::QualityNames() {
    return Read().names;
}

void RenderSettings::SetQualityNames(std::vector<std::string> names) {
    State* s = Write();
    if (!s) return;
    // An empty list would make the highest index -1 and break the range that SetQualityLevel
    // clamps to.
    if (names.empty()) {
        Log::Warning("RenderSettings.SetQualityNames needs at least one level");
        return;
    }
    s->names = std::move(names);
    // A shorter list pulls the level down to its last entry: level 3 with two new names becomes 1,
    // while level 1 with four names stays 1.
    s->level = std::min(s->level, static_cast<int>(s->names.size()) - 1);
}

int RenderSettings::GetQualityLevel() {
    return Read().level;
}

void RenderSettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    State* s = Write();
    if (!s) return;
    // Out-of-range indices go to the nearest level: with four names, -1 gives 0 and 9 gives 3.
    s->level = std::clamp(index, 0, static_cast<int>(s->names.size()) - 1);
    s->lastApplyExpensive = applyExpensiveChanges;
}

bool RenderSettings::LastApplyExpensiveChanges() {
    return Read().lastApplyExpensive;
}

int RenderSettings::GlobalMaximumLOD() {
    return Read().maximumLOD;
}
void RenderSettings::SetGlobalMaximumLOD(int lod) {
    if (State* s = Write()) s->maximumLOD = lod;
}

void RenderSettings::SetGlobalFloat(std::string_view name, float value) {
    if (State* s = Write()) s->globals.SetFloat(name, value);
}
// Ids are turned back into names, so a value set by id is found by name and the other way round.
void RenderSettings::SetGlobalFloat(int id, float value) {
    SetGlobalFloat(ShaderProperties::IdToName(id), value);
}
float RenderSettings::GetGlobalFloat(std::string_view name) {
    // A name that was never set reads as 0, the same as one set to 0.
    return Read().globals.FindFloat(name).value_or(0.0f);
}
float RenderSettings::GetGlobalFloat(int id) {
    return GetGlobalFloat(ShaderProperties::IdToName(id));
}

int RenderSettings::RenderFrameInterval() {
    return Read().renderFrameInterval;
}
void RenderSettings::SetRenderFrameInterval(int interval) {
    // At least 1, since WillCurrentFrameRender takes a remainder by this value and 0 would be a
    // division by zero.
    if (State* s = Write()) s->renderFrameInterval = std::max(1, interval);
}

bool RenderSettings::WillCurrentFrameRender() {
    // With an interval of 3, frames 0, 3 and 6 render and those between do not; RenderPass then
    // returns early and leaves each renderer's visibility as it was.
    return Time::FrameCount64() % RenderFrameInterval() == 0;
}

Color RenderSettings::ambientLight() {
    return Read().ambientLight;
}

void RenderSettings::SetAmbientLight(Color color) {
    if (State* s = Write()) s->ambientLight = color;
}

bool RenderSettings::fog() {
    return Read().fog;
}
void RenderSettings::SetFog(bool on) {
    if (State* s = Write()) s->fog = on;
}
Color RenderSettings::fogColor() {
    return Read().fogColor;
}
void RenderSettings::SetFogColor(Color color) {
    if (State* s = Write()) s->fogColor = color;
}
FogMode RenderSettings::fogMode() {
    return Read().fogMode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    if (State* s = Write()) s->fogMode = mode;
}
float RenderSettings::fogDensity() {
    return Read().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    // A negative density is stored as 0.
    if (State* s = Write()) s->fogDensity = std::max(density, 0.0f);
}
float RenderSettings::fogStartDistance() {
    return Read().fogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
    if (State* s = Write()) s->fogStart = distance;
}
float RenderSettings::fogEndDistance() {
    return Read().fogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
    if (State* s = Write()) s->fogEnd = distance;
}

std::shared_ptr<Material> RenderSettings::skybox() {
    return Read().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    if (State* s = Write()) s->skybox = std::move(material);
}

namespace {
// A scene file's "renderSettings": the fog, the skybox and the ambient light it names, read over the
// values the host has, so that what it leaves out stays as it was.
struct SceneRenderSettings {
    bool fog = false;
    Color fogColor;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0;
    float fogStartDistance = 0;
    float fogEndDistance = 0;
    Color ambientLight;
    std::shared_ptr<Material> skybox;
};

const EnumRegistration kFogMode = RegisterEnum<FogMode>("Host.FogMode");
const TypeRegistration kSceneRenderSettings = RegisterType<SceneRenderSettings>("Host.SceneRenderSettings")
                                                  .Module("Host")
                                                  .Field("fog", &SceneRenderSettings::fog)
                                                  .Field("fogColor", &SceneRenderSettings::fogColor)
                                                  .Field("fogMode", &SceneRenderSettings::fogMode)
                                                  .Field("fogDensity", &SceneRenderSettings::fogDensity)
                                                  .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
                                                  .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
                                                  .Field("ambientLight", &SceneRenderSettings::ambientLight)
                                                  .Field("skybox", &SceneRenderSettings::skybox);

void ApplySceneRenderSettings(const nlohmann::json& node, SerialContext& ctx) {
    // The values are matched to the struct's fields by position, so both must keep the same order;
    // swapping the two fog distances would still compile.
    SceneRenderSettings v{RenderSettings::fog(),
                          RenderSettings::fogColor(),
                          RenderSettings::fogMode(),
                          RenderSettings::fogDensity(),
                          RenderSettings::fogStartDistance(),
                          RenderSettings::fogEndDistance(),
                          RenderSettings::ambientLight(),
                          RenderSettings::skybox()};
    // Overwrites just the fields the node names. A node with only a fogDensity of -1 leaves the
    // other seven as read above, and SetFogDensity then stores 0.
    ReadStoredFields(*TypeRegistry::Of<SceneRenderSettings>(), &v, node, ctx);
    RenderSettings::SetFog(v.fog);
    RenderSettings::SetFogColor(v.fogColor);
    RenderSettings::SetFogMode(v.fogMode);
    RenderSettings::SetFogDensity(v.fogDensity);
    RenderSettings::SetFogStartDistance(v.fogStartDistance);
    RenderSettings::SetFogEndDistance(v.fogEndDistance);
    RenderSettings::SetAmbientLight(v.ambientLight);
    RenderSettings::SetSkybox(std::move(v.skybox));
}

// Initialising this constant is what registers the section, before any scene can ask for it by
// name; nothing else here calls ApplySceneRenderSettings.
const SceneSection& kRenderSettingsSection = SceneSection::Add({"renderSettings", ApplySceneRenderSettings});
}  // namespace

}  // namespace Host
