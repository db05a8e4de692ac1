// EventData: the named, typed parameters of one raised game event. A value keeps its exact type:
// an int, a float and an enumeration value are three types, and an enumeration is not an int.
// Scene objects are kept as handles and read back as their class or a base of it. Reading a key
// that is missing, absent or of another type is a programming error: it throws
// EventParameterNotFound, which stops the raise. Main thread.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/ManagerPatchNumbers.h"
#include "host/base/Any.h"
#include "host/base/TypeName.h"
#include "host/object/Object.h"

// The key-not-found failure of EventData::GetParameter.
class EventParameterNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class EventData {
public:
    // Stores `value` under `key`, replacing what was there.
    template <typename T>
    void AddParameter(const std::string& key, T value) {
        BRASK_PATCH_HOOK_VOID(Brask::HotFix::PatchNo::EventData_AddParameter, key, value);
        using D = std::decay_t<T>;
        if constexpr (std::is_pointer_v<D> &&
                      std::is_base_of_v<Host::Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
            Parameters[key] = ObjectParameter{
                Host::Ref<Host::Object>(const_cast<Host::Object*>(static_cast<const Host::Object*>(value)))};
        else
            Parameters[key] = Host::Any(std::move(value));
    }

    // The value stored under `key` as exactly a T (for a scene object: its class or a base of it).
    template <typename T>
    T GetParameter(const std::string& key) const {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::EventData_GetParameter, T, key);
        if (const auto it = Parameters.find(key); it != Parameters.end()) {
            using D = std::remove_cv_t<std::remove_pointer_t<T>>;
            if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Host::Object, D>) {
                if (const ObjectParameter* object = Host::As<ObjectParameter>(it->second))
                    if (auto* found = dynamic_cast<D*>(object->ref.Get())) return found;
            } else if (const T* value = Host::As<T>(it->second)) {
                return *value;
            }
        }
        throw EventParameterNotFound("Parameter with key '" + key + "' not found or is not of type " +
                                     Host::ShortTypeNameOf<T>() + ".");
    }

    std::unordered_map<std::string, Host::Any> Parameters;

private:
    // A scene object: read back as none once it has been destroyed.
    struct ObjectParameter {
        Host::Ref<Host::Object> ref;
    };
};
