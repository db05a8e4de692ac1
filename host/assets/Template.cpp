/*
 * Registers the template type with the reflection registry during static initialization.
 */
#include "host/assets/Template.h"

#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kTemplate = RegisterType<Template>("Host.Template").Base<Asset>().Module("Host");
}

Template::~Template() = default;

}  // namespace Host
