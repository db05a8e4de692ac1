// Host::RenderSettings: the running host's render quality (named levels), the global maximum
// shader level of detail, global shader floats, the render-frame interval and the ambient light; each host starts
// from the defaults and, headless, keeps the values for callers and tests to read. A scene file's
// "renderSettings" sets the fog, skybox and ambient light it names when the scene loads alone.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/base/Color.h"
#include "host/base/EnumNames.h"

namespace Host {

class Material;

// How fog thickens with the distance d from the eye: linear from the start distance to the end
// one, or 1 - e^(-density d), or 1 - e^(-(density d)^2).
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
HOST_ENUM_NAMES(FogMode, Linear, Exponential, ExponentialSquared);

// Screen size lives in Host::Screen and the target frame rate in Host::Time.
class RenderSettings {
public:
    // "Low", "Medium", "High", "Very High" unless set; the level starts at the highest.
    static const std::vector<std::string>& QualityNames();
    // Replaces the levels (at least one name); the current level is kept within them.
    static void SetQualityNames(std::vector<std::string> names);
    static int GetQualityLevel();
    // Out-of-range indices are clamped to the levels there are. `applyExpensiveChanges` is
    // remembered for the caller to read back (LastApplyExpensiveChanges).
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static bool LastApplyExpensiveChanges();

    // The highest shader level of detail any shader may use; default: no limit (INT_MAX).
    static int GlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    // Global shader floats, by name or by ShaderProperties::PropertyToID. Unset ones read as 0.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int id, float value);
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(int id);
    static void SetGlobalInt(std::string_view name, int value) { SetGlobalFloat(name, static_cast<float>(value)); }
    static int GetGlobalInt(std::string_view name) { return static_cast<int>(GetGlobalFloat(name)); }

    // Frames are drawn every N-th loop frame (1: every frame); values below 1 count as 1.
    static int RenderFrameInterval();
    static void SetRenderFrameInterval(int interval);
    // Whether the current loop frame is one that draws.
    static bool WillCurrentFrameRender();

    // The light that reaches every surface from all around, added to the directional light's.
    static Color ambientLight();
    static void SetAmbientLight(Color color);

    // Fog over everything the cameras draw in the scene (not the screen's canvases); off unless
    // set. Distances in units, the density at least 0.
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color color);
    static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    static float fogDensity();
    static void SetFogDensity(float density);
    static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    static float fogEndDistance();
    static void SetFogEndDistance(float distance);

    // What cameras that clear to the skybox show behind the scene: its "_SkyTint" above the
    // horizon fading into "_GroundColor" below, times "_Exposure". None: they clear to their
    // background colour.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
};

}  // namespace Host
