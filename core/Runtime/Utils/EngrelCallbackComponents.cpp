/*
 * Registers the three callback-forwarding components by name, each with Host::Behaviour as its
 * base, during static initialisation.
 */
#include "core/Runtime/Utils/EngrelCallbackComponents.h"

namespace Qor {

const Host::TypeRegistration EngrelEventFuncToAction::reflection_ =
    Host::RegisterType<EngrelEventFuncToAction>("Qor.EngrelEventFuncToAction").Base<Host::Behaviour>();
const Host::TypeRegistration EngrelVisibleFuncToAction::reflection_ =
    Host::RegisterType<EngrelVisibleFuncToAction>("Qor.EngrelVisibleFuncToAction").Base<Host::Behaviour>();
// Animation events reach NewEvent by its name, so it is registered as a method too; the string has
// to match the name those events carry.
const Host::TypeRegistration EngrelAnimationEventToCallback::reflection_ =
    Host::RegisterType<EngrelAnimationEventToCallback>("Qor.EngrelAnimationEventToCallback")
        .Base<Host::Behaviour>()
        .Method("NewEvent", &EngrelAnimationEventToCallback::NewEvent);

EngrelEventFuncToAction::~EngrelEventFuncToAction() = default;
EngrelVisibleFuncToAction::~EngrelVisibleFuncToAction() = default;
EngrelAnimationEventToCallback::~EngrelAnimationEventToCallback() = default;

}  // namespace Qor
