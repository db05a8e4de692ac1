// Host::Object: the base of everything the host can destroy (scene objects, components, assets),
// and Host::Ref<T>, the handle that reads as none once its object is destroyed. Main thread.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "host/base/EnumNames.h"
#include "host/base/Lifetime.h"

namespace Host {

// How the editor tools treat an object: kept out of hierarchy views and never saved. The host
// records the flags; nothing headless reads them.
enum class HideFlags {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
HOST_ENUM_NAMES(HideFlags, None, HideInHierarchy, HideInInspector, DontSaveInEditor, NotEditable, DontSaveInBuild,
                DontUnloadUnusedAsset, DontSave, HideAndDontSave);

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique among the objects of this process, never reused.
    int GetInstanceID() const { return instanceId_; }

    virtual std::string name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }

    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags f) { hideFlags_ = f; }

    // The type's readable name ("Brask::Unit"); log lines print it.
    std::string TypeName() const;

    // False from the moment the object is destroyed (the end of the frame for a deferred destroy).
    bool IsDestroyed() const { return lifetime_.Ended(); }

    // A guard that expires when the object is destroyed: handles and callbacks bound to the
    // object hold it.
    WeakGuard Lifeline() const { return lifetime_.Guard(); }

protected:
    // Marks the object gone for every handle. Called by the owner when it destroys the object.
    void MarkDestroyed() { lifetime_.End(); }
    friend class World;

private:
    int instanceId_;
    std::string name_;
    HideFlags hideFlags_ = HideFlags::None;
    Lifetime lifetime_;
};

// True when `obj` is set and not destroyed. For pointers used within one frame; keep a Ref<T>
// across frames.
inline bool IsAlive(const Object* obj) { return obj != nullptr && !obj->IsDestroyed(); }

// A handle to a host object (or an interface a host object implements) that answers none once the
// object is destroyed. Copyable; does not keep the object alive.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a null reference
    Ref(T* ptr) { Reset(ptr); }  // NOLINT: implicit from a live pointer
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT
        Reset(other.Get());
    }

    // The object, or nullptr once it is destroyed.
    T* Get() const { return guard_.Alive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when the handle was set and its object has been destroyed since.
    bool WasDestroyed() const { return guard_.Expired(); }

    void Reset(T* ptr = nullptr) {
        ptr_ = ptr;
        guard_ = WeakGuard{};
        if (!ptr) return;
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, T>)
            obj = ptr;
        else
            obj = dynamic_cast<const Object*>(ptr);
        if (obj) guard_ = obj->Lifeline();
        if (!guard_.Alive()) ptr_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    WeakGuard guard_;
};

template <typename T>
bool IsAlive(const Ref<T>& ref) {
    return ref.Get() != nullptr;
}

}  // namespace Host
