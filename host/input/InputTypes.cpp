// The input's components in the registry, kept linked by the registry's call to RegisterInputTypes
// (a static library links a source file only when something in it is used).
#include "host/input/OnScreenJoystick.h"

namespace Host {

const TypeRegistration OnScreenJoystick::reflection_ = RegisterType<OnScreenJoystick>("Host.OnScreenJoystick")
                                                           .Base<Behaviour>()
                                                           .Module("Host")
                                                           .Field("movementRange", &OnScreenJoystick::movementRange_);

namespace Detail {
void RegisterInputTypes() {}
}  // namespace Detail

}  // namespace Host
