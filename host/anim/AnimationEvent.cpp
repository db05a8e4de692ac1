/*
 * Turns an animation event into method calls by name, using the registered type of each component
 * on the object. The sender wraps that call for one animated object and remembers which events
 * found no receiver, so that a looping clip does not repeat its warning on each pass.
 */
#include "host/anim/AnimationEvent.h"

#include "host/base/Log.h"
#include "host/base/ScratchLists.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

namespace {
const TypeRegistration kEvent = RegisterType<AnimationEvent>("Host.AnimationEvent")
                                    .Module("Host")
                                    .Field("time", &AnimationEvent::time)
                                    .Field("functionName", &AnimationEvent::functionName)
                                    .Field("intParameter", &AnimationEvent::intParameter)
                                    .Field("floatParameter", &AnimationEvent::floatParameter)
                                    .Field("stringParameter", &AnimationEvent::stringParameter);
thread_local ScratchLists<Ref<Component>> componentLists;
}  // namespace

int CallOnComponents(GameObject& go, const std::string& method, int intArg, float floatArg,
                     const std::string& stringArg) {
    int called = 0;
    // Handles, not the list itself: a called method may add components or destroy the object.
    ScratchLists<Ref<Component>>::Lease components(componentLists);
    for (auto& c : go.components()) components->emplace_back(c.get());
    for (const Ref<Component>& ref : *components) {
        Component* c = ref.Get();
        // The component was destroyed by a method called earlier in this loop.
        if (!c) continue;
        // typeid of the object, not of the pointer, gives the most derived type, so methods are
        // looked up on the actual component class.
        const TypeInfo* type = TypeRegistry::Of(typeid(*c));
        const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
        if (!m) continue;
        // Stays empty for a method without a parameter, and also for one whose parameter type is
        // none of the three below.
        Any arg;
        if (m->parameterType == typeid(int))
            arg = intArg;
        else if (m->parameterType == typeid(float))
            arg = floatArg;
        else if (m->parameterType == typeid(std::string))
            arg = stringArg;
        // dynamic_cast to void* gives the address of the whole object, which is what belongs with
        // the most derived type; the Component part may lie at another offset. A call that Invoke
        // answers with false is not counted.
        if (m->Invoke({type, dynamic_cast<void*>(c)}, arg)) ++called;
    }
    return called;
}

void AnimationEventSender::Send(GameObject& go, const AnimationEvent& e, const std::string& clip, std::size_t index,
                                int scope) {
    if (CallOnComponents(go, e) > 0) return;
    // Only the warning is held back: the components are tried again each time, so one added later
    // still receives the event.
    if (!warned_.emplace(scope, clip, index).second) return;
    Log::Warning("Animation event '" + e.functionName + "' of '" + clip + "' on '" + go.name() +
                 "': no component of the object has that method");
}

}  // namespace Host
