// Qor::AwakeSingletonMonoBehaviour<T>: a component base whose type's latest awoken component is
// reached through Instance(). Derive as `class Hud : public Qor::AwakeSingletonMonoBehaviour<Hud>`;
// an override of Awake calls this one. The registration belongs to the running host. Main thread.
#pragma once

#include <string>

#include "common/Runtime/Debug/D.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineLocal.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"

namespace Qor {

template <typename T>
class AwakeSingletonMonoBehaviour : public Host::Behaviour {
public:
    // The registered component; null with an error line when none was registered (or it was
    // cleaned). A registered component that has been destroyed reads as null without the line.
    static T* Instance() {
        const Slot* slot = mInstance.Peek();
        const Host::Ref<T> instance = slot ? slot->instance : nullptr;
        if (!instance.Get() && !instance.WasDestroyed())
            D::Error("SingletonMonoBehaviour Object have no be init. type = {0}", Host::TypeNameOf<T>());
        return instance.Get();
    }

    // Empties the slot, whichever component calls it.
    void CleanInstance() {
        if (Slot* slot = mInstance.Peek()) slot->instance = nullptr;
    }

protected:
    // Registers the first T of this component's object, replacing any earlier instance.
    void Awake() override {
        if (Slot* slot = mInstance.Get()) slot->instance = gameObject()->template GetComponent<T>();
    }

private:
    // A handle, so a destroyed component is never reached.
    struct Slot {
        explicit Slot(Host::EngineContext&) {}
        Host::Ref<T> instance;
    };
    static inline Host::EngineLocal<Slot> mInstance;
};

}  // namespace Qor
