// Host::RenderSettings: the running host's render quality (named levels), the global maximum
// shader level of detail, global shader floats, the render-frame interval and the ambient light; each host starts
// from the defaults and, headless, keeps the values for callers and tests to read. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/base/Color.h"

namespace Host {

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
};

}  // namespace Host
