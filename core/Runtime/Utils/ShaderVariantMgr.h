// Qor::ResourceManagement::ShaderVariantMgr: warms up named groups of shader-variant collections
// ahead of drawing: every collection of the group needed at the current render quality, once.
// Groups with collections for several levels are warmed again after a quality change, on their
// next request. The host chooses the groups and when (typically during loading screens). What was
// warmed up belongs to the running host; without one, calls do nothing and reads answer false.
// Main thread.
#pragma once

#include <string>
#include <string_view>

#include "core/Runtime/Utils/GameQuality.h"
#include "core/Runtime/Utils/ShaderVariantGroup.h"

namespace Qor::ResourceManagement {

class ShaderVariantMgr {
public:
    // Warms the group up for the current level unless it already is; returns when every
    // collection was loaded and warmed up.
    static void WarmUp(std::string_view groupName);
    // Once: follows render quality changes.
    static void Prepare();
    static bool Initialized();

    static bool IsWarmedUp(std::string_view groupName);
    static bool IsMultiQuality(std::string_view groupName);
    static void AddWarmedUp(std::string_view groupName);
    static void RemoveWarmedUp(std::string_view groupName);
    // Marks the group when its variants are not all for the same level.
    static void MarkMultiQualityGroup(const ShaderVariantGroup& group);
    // Groups for several levels are to be warmed again; nothing is warmed now.
    static void OnQualityChanged(GameQuality::RenderQuality from, GameQuality::RenderQuality to);

private:
    static void WarmUpInternal(std::string_view groupName, GameQuality::RenderQuality quality);
};

}  // namespace Qor::ResourceManagement
