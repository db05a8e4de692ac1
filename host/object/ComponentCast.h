// Host::Detail::ComponentAs: a component as a T (derived types and interfaces match), as
// dynamic_cast answers it, with the answer "not a T" remembered per dynamic type: a failed
// dynamic_cast walks the whole class tree comparing type names, and component lookups and the
// world's searches ask it of every component they pass, every frame. Per thread.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <unordered_set>

#include "host/object/Component.h"

namespace Host::Detail {

template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        thread_local std::unordered_set<const std::type_info*> notA;
        const std::type_info* type = &typeid(*c);
        if (notA.count(type)) return nullptr;
        T* t = dynamic_cast<T*>(c);
        if (!t) notA.insert(type);
        return t;
    }
}

}  // namespace Host::Detail
