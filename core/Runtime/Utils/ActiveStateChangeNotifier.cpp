/*
 * Both callbacks go through Notify, which reports the object's own state, so disabling just this
 * component on an active object still passes true.
 */
#include "core/Runtime/Utils/ActiveStateChangeNotifier.h"

#include "host/object/GameObject.h"

const Host::TypeRegistration ActiveStateChangeNotifier::reflection_ =
    Host::RegisterType<ActiveStateChangeNotifier>("ActiveStateChangeNotifier").Base<Host::Behaviour>();

void ActiveStateChangeNotifier::OnEnable() { Notify(); }
void ActiveStateChangeNotifier::OnDisable() { Notify(); }

void ActiveStateChangeNotifier::Notify() {
    if (OnActiveStateChange) OnActiveStateChange(gameObject()->activeInHierarchy());
}
