// Qor::SingletonMonoBehaviour<T>: the base of the game's scene managers. Constructing a T makes it
// T's instance (the latest constructed wins, a second live one is logged); I() reads it and never
// makes one. The slot belongs to the running host and is never cleared when its component goes,
// but a destroyed instance reads as null. Derive as
// `class PlayerManager : public Qor::SingletonMonoBehaviour<PlayerManager>`. Main thread.
#pragma once

#include <string>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Qor/QorPatchNumbers.h"
#include "host/base/TypeName.h"
#include "host/loop/EngineContext.h"
#include "host/loop/EngineLocal.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace Qor {

template <typename T>
class SingletonMonoBehaviour : public Host::Behaviour {
public:
    // The registered instance; null when none was constructed in this run, or it was destroyed.
    static T* I() {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::SingletonMonoBehaviour_I, T*, Host::ShortTypeNameOf<T>());
        const Slot* slot = m_Instance.Peek();
        if (!slot) return nullptr;
        // The slot holds the base: the derived object was not complete when it registered.
        return static_cast<T*>(slot->instance.Get());
    }

    // The registered live instance, or a new T on `bindOb` (or, without one, on a new object named
    // after the type with "_Instance") that becomes it.
    static T* GetOrCreateInstance(Host::GameObject* bindOb = nullptr) {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::SingletonMonoBehaviour_GetOrCreateInstance, T*,
                         Host::ShortTypeNameOf<T>());
        if (T* live = I()) return live;
        if (!bindOb) {
            Host::EngineContext* context = Host::EngineContext::Current();
            if (!context) return nullptr;
            bindOb = context->world().CreateGameObject(Host::ShortTypeNameOf<T>() + "_Instance");
        }
        bindOb->AddComponent<T>();
        return I();
    }

    // Empties T's slot.
    static void CleanInstance() {
        BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::SingletonMonoBehaviour_CleanInstance, Host::ShortTypeNameOf<T>());
        if (Slot* slot = m_Instance.Peek()) slot->instance = nullptr;
    }

protected:
    SingletonMonoBehaviour() {
        Slot* slot = m_Instance.Get();
        if (!slot) return;
        if (slot->instance) D::Log("SingletonMonoBehaviour: " + Host::ShortTypeNameOf<T>() + " has been created!");
        slot->instance = this;
    }

private:
    struct Slot {
        explicit Slot(Host::EngineContext&) {}
        Host::Ref<SingletonMonoBehaviour> instance;
    };
    static inline Host::EngineLocal<Slot> m_Instance;
};

}  // namespace Qor
