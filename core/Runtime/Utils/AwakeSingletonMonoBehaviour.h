// Qor::AwakeSingletonMonoBehaviour<T>: a component base whose type's latest awoken component is
// reached through Instance(). Derive as `class Hud : public Qor::AwakeSingletonMonoBehaviour<Hud>`;
// an override of Awake calls this one. Main thread.
#pragma once

#include <string>

#include "common/Runtime/Debug/D.h"
#include "host/base/TypeName.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"

namespace Qor {

template <typename T>
class AwakeSingletonMonoBehaviour : public Host::Behaviour {
public:
    // The registered component; null with an error line when none was registered (or it was
    // cleaned). A registered component that has been destroyed reads as null without the line.
    static T* Instance() {
        if (!mInstance.Get() && !mInstance.WasDestroyed())
            D::Error("SingletonMonoBehaviour Object have no be init. type = {0}", Host::TypeNameOf<T>());
        return mInstance.Get();
    }

    // Empties the slot, whichever component calls it.
    void CleanInstance() { mInstance = nullptr; }

protected:
    // Registers the first T of this component's object, replacing any earlier instance.
    void Awake() override { mInstance = gameObject()->template GetComponent<T>(); }

private:
    // A handle, so a destroyed component is never reached.
    static inline Host::Ref<T> mInstance;
};

}  // namespace Qor
