// Host::Light: a light component. Directional lights shine along their transform's forward and
// may cast shadows; point and spot lights keep their settings (a renderer draws only the
// brightest directional light). Main thread.
#pragma once

#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

// The engine's numbering.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };
HOST_ENUM_NAMES(LightType, Spot, Directional, Point);
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
HOST_ENUM_NAMES(LightShadows, None, Hard, Soft);

class Light : public Behaviour {
public:
    bool IsScript() const override { return false; }

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    // 0-1: how dark a full shadow is.
    float shadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float s) { shadowStrength_ = s; }
    // Layers the light reaches.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

private:
    HOST_REFLECTED;
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::None;
    float shadowStrength_ = 1.0f;
    int cullingMask_ = -1;
};

}  // namespace Host
