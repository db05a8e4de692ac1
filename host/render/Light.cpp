/*
 * Registers the light's two enums and its serialised fields with reflection; the component has no
 * other code outside its accessors.
 */
#include "host/render/Light.h"

namespace Host {

namespace {
// Scene files name a light's type and shadows.
const EnumRegistration kLightType = RegisterEnum<LightType>("Host.LightType");
const EnumRegistration kLightShadows = RegisterEnum<LightShadows>("Host.LightShadows");
}  // namespace

// Objects at namespace scope in one source file are initialised from top to bottom, so both enums
// above are registered before the fields that use them.
const TypeRegistration Light::reflection_ = RegisterType<Light>("Host.Light")
                                                .Base<Behaviour>()
                                                .Module("Host")
                                                .Field("type", &Light::type_)
                                                .Field("color", &Light::color_)
                                                .Field("intensity", &Light::intensity_)
                                                .Field("shadows", &Light::shadows_)
                                                .Field("shadowStrength", &Light::shadowStrength_)
                                                .Field("cullingMask", &Light::cullingMask_);

}  // namespace Host
