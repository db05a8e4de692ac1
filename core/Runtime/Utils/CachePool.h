// Qor::CachePool<T_OB, T_CREATE_DATA>: reusable objects stacked under a type name, at most
// m_ElementMaxCount a name and m_TypeMaxCount names, the least recently used name dropped with its
// objects when a new one comes; names are kept in a LinkedHashList. One thread at a time; no lock.
#pragma once

#include <string>

#include "common/Runtime/Utils/CachePoolBase.h"
#include "core/Runtime/Utils/LinkedHashList.h"

namespace Qor {

template <typename T_OB, typename T_CREATE_DATA>
class CachePool final : public Utility::CachePoolBase<T_OB, T_CREATE_DATA> {
    using Base = Utility::CachePoolBase<T_OB, T_CREATE_DATA>;

public:
    using Base::Base;
    ~CachePool() { Dispose(); }

    // Caches ob under the name (the name becomes the most recently used), or destroys it when the
    // check refuses it or the name is full.
    void Release(const std::string& typeName, T_OB ob) {
        if (this->Refused(ob)) return this->Destroy(ob);
        const auto found = this->m_Pool.find(typeName);
        if (found == this->m_Pool.end()) {
            if (this->TypesFull() && m_TypeUseStack.Count() > 0) RemoveType(m_TypeUseStack.PopLast());
            this->Register(typeName, std::move(ob));
            m_TypeUseStack.AddFirst(typeName);
        } else if (this->Store(found->second, std::move(ob))) {
            m_TypeUseStack.MoveToFirst(typeName);
        }
    }

    // Destroys every cached object and forgets every name; the cache stays usable.
    void ClearAll() {
        m_TypeUseStack.Clear();
        this->DropAllStacks();
    }
    void Dispose() { ClearAll(); }

private:
    // A name that still holds objects becomes the most recently used. An emptied name is
    // unregistered as well as unlisted, so the registered and listed names stay one set and the
    // limit of names keeps holding.
    void Taken(const std::string& typeName, bool emptied) override {
        if (!emptied) {
            m_TypeUseStack.MoveToFirst(typeName);
            return;
        }
        m_TypeUseStack.Remove(typeName);
        this->m_Pool.erase(typeName);
    }

    // Destroys the name's objects, unregisters and unlists it.
    void RemoveType(const std::string& typeName) {
        if (this->DropStack(typeName)) m_TypeUseStack.Remove(typeName);
    }

    // Most recently used at the front; always the names of m_Pool.
    LinkedHashList<std::string> m_TypeUseStack;
};

}  // namespace Qor
