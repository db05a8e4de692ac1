// Qor::ResourceManagement::ShaderVariant: one shader-variant collection to warm up and the lowest
// render-quality level that needs it. Stored as {"Quality": "<level>", "Variant": {"assetPath": ...}}.
#pragma once

#include "core/Runtime/Utils/GameQuality.h"
#include "host/reflect/TypeRegistration.h"
#include "resources/Runtime/AssetRef.h"

namespace Qor::ResourceManagement {

struct ShaderVariant {
    GameQuality::RenderQuality Quality = GameQuality::RenderQuality::LowQuality;
    // Names a Host::ShaderVariantCollection.
    AssetRef Variant;

    HOST_REFLECTED;
};

}  // namespace Qor::ResourceManagement
